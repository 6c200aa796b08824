import { Loader } from '@mantine/core';
import { planMoney } from './billingText';
import {
  addonsInForce,
  planActionDisabled,
  planActionLabel,
  planDisplayName,
  planFeatureLines,
  planPrice,
} from './plans';
import type { BillingCycle, Plan, ShownPlan, Subscription } from './types';

const per = (cycle: BillingCycle) => (cycle === 'year' ? '/yr' : '/mo');

interface PlanCardProps {
  plan: ShownPlan;
  cycle: BillingCycle;
  subscription: Subscription | null;
  busy: boolean;
  anyBusy: boolean;
  onChoose: (plan: ShownPlan) => void;
}

export function PlanCard({ plan, cycle, subscription, busy, anyBusy, onChoose }: PlanCardProps) {
  const premium = plan.type === 'PREMIUM';
  const subscribed = subscription?.planId === plan.id && subscription.status !== 'CANCELED';
  const label = planActionLabel(plan, subscription);
  const filled = premium || subscribed;
  const title = planDisplayName(plan);
  return (
    <article className={`pv-bill-card${premium || subscribed ? ' pv-bill-card-accent' : ''}`} aria-label={title}>
      {premium && <span className="pv-bill-ribbon">Most Popular</span>}
      <h3>{title}</h3>
      <p className="pv-muted pv-bill-card-text">{plan.pageData?.description ?? plan.nickname}</p>
      <div className="pv-bill-price">
        {plan.type === 'ENTERPRISE' ? (
          <strong>Custom</strong>
        ) : (
          <>
            {plan.type !== 'FREE' && <s className="pv-muted">{planMoney(planPrice(plan, cycle, true))}</s>}{' '}
            <strong>{planMoney(planPrice(plan, cycle, false))}</strong>
            <span className="pv-muted">{per(cycle)}</span>
          </>
        )}
      </div>
      <hr />
      <ul className="pv-bill-features">
        {planFeatureLines(plan).map((line) => (
          <li key={line}>
            <span aria-hidden="true">✓</span> {line}
          </li>
        ))}
      </ul>
      <button
        type="button"
        className={`pv-bill-button pv-bill-wide${filled ? ' pv-bill-button-filled' : ''}`}
        disabled={planActionDisabled(plan, subscription, anyBusy)}
        aria-label={`${label}: ${title}`}
        onClick={() => {
          onChoose(plan);
        }}
      >
        {busy ? <Loader size={14} aria-label="Working…" /> : label}
      </button>
    </article>
  );
}

interface AddonCardProps {
  addon: Plan;
  cycle: BillingCycle;
  subscription: Subscription | null;
  busy: boolean;
  anyBusy: boolean;
  onBuy: (addon: Plan) => void;
  onRemove: (addon: Plan) => void;
}

export function AddonCard({ addon, cycle, subscription, busy, anyBusy, onBuy, onRemove }: AddonCardProps) {
  const { held, quantity } = addonsInForce(subscription, addon.id);
  const inForce = held.length > 0;
  const units = addon.features?.[0]?.quantity;
  const title = planDisplayName(addon);
  return (
    <article className="pv-bill-card" aria-label={title}>
      <h3>{title}</h3>
      <p className="pv-muted pv-bill-card-text">{addon.pageData?.description ?? addon.pageData?.descriptionTagline}</p>
      <div className="pv-bill-price">
        <strong>{planMoney(planPrice(addon, cycle, false))}</strong>
        <span className="pv-muted">{per(cycle)}</span>
        {units !== undefined && units !== 0 && <span className="pv-muted">{` · ${units.toLocaleString()} units`}</span>}
      </div>
      {inForce && <p className="pv-bill-active">{`Active · quantity ${String(quantity)}`}</p>}
      <div className="pv-bill-addon-actions">
        <button
          type="button"
          className="pv-bill-button pv-bill-button-filled"
          disabled={anyBusy}
          aria-label={`${inForce ? 'Buy more' : 'Add'}: ${title}`}
          onClick={() => {
            onBuy(addon);
          }}
        >
          {busy ? <Loader size={14} aria-label="Working…" /> : inForce ? 'Buy more' : 'Add'}
        </button>
        {inForce && (
          <button
            type="button"
            className="pv-bill-button pv-bill-danger"
            disabled={anyBusy}
            aria-label={`Remove: ${title}`}
            onClick={() => {
              onRemove(addon);
            }}
          >
            Remove
          </button>
        )}
      </div>
    </article>
  );
}
