import { Loader } from '@mantine/core';
import { billingDate, currencyAmount } from './billingText';
import { currentPlanName } from './plans';
import type { Subscription, UsageMetric } from './types';
import { USAGE_GREEN, USAGE_RED, usageRows } from './usageRows';

interface CurrentPlanCardProps {
  subscription: Subscription | null;
  usage: UsageMetric[] | undefined;
  usageLoading: boolean;
  portalBusy: boolean;
  cancelBusy: boolean;
  onAddons: () => void;
  onPortal: () => void;
  onCancel: () => void;
}

const BAR_COLOURS = { green: USAGE_GREEN, gold: 'var(--gold)', red: USAGE_RED } as const;

function priceLine(subscription: Subscription | null): string {
  const plan = subscription?.plan;
  const amount =
    plan?.discountedPrice !== undefined && plan.discountedPrice > 0 ? plan.discountedPrice : (plan?.price ?? 0);
  if (!subscription || amount <= 0) return 'Free plan — upgrade below for more chatbots, messages and seats.';
  const yearly = subscription.billingCycle === 'year';
  const when = subscription.cancelAt
    ? `cancels ${billingDate(subscription.cancelAt)}`
    : `renews ${billingDate(subscription.currentPeriodEnd)}`;
  return `${currencyAmount(amount, 'USD')}${yearly ? '/yr' : '/mo'} · ${yearly ? 'billed yearly' : 'billed monthly'} · ${when}`;
}

function statusTone(status: string): string {
  if (status === 'ACTIVE' || status === 'TRIALING') return 'green';
  return status === 'CANCELED' ? 'red' : 'grey';
}

/** The plan the account is on, its add-ons, its usage and the ways to manage it. */
export function CurrentPlanCard(props: CurrentPlanCardProps) {
  const { subscription } = props;
  const status = subscription?.status !== undefined && subscription.status !== '' ? subscription.status : 'FREE';
  const noCustomer = !subscription?.stripeCustomerId;
  const cancellable = (status === 'ACTIVE' || status === 'TRIALING') && (subscription?.plan?.price ?? 0) > 0;
  const rows = usageRows(props.usage ?? []);
  return (
    <section className="pv-bill-current" aria-label="Current plan">
      <div className="pv-bill-band">
        <div className="pv-bill-band-main">
          <div className="pv-bill-caption">Current plan</div>
          <div className="pv-bill-plan-line">
            <span className="pv-bill-plan-name">{currentPlanName(subscription)}</span>
            <span className={`pv-bill-status pv-bill-status-${statusTone(status)}`}>{status}</span>
          </div>
          <p className="pv-bill-price-line">{priceLine(subscription)}</p>
          {(subscription?.subscriptionAddons ?? []).length > 0 && (
            <ul className="pv-bill-chips" aria-label="Add-ons">
              {(subscription?.subscriptionAddons ?? []).map((addon) => (
                <li key={addon.id} title={addon.description}>
                  {addon.name}
                  {(addon.quantity ?? 1) > 1 ? ` ×${String(addon.quantity)}` : ''}
                </li>
              ))}
            </ul>
          )}
        </div>
        <div className="pv-bill-band-actions">
          <button type="button" className="pv-bill-button pv-bill-on-band" onClick={props.onAddons}>
            ＋ Add-ons
          </button>
          <button
            type="button"
            className="pv-bill-button pv-bill-gold"
            disabled={noCustomer || props.portalBusy}
            onClick={props.onPortal}
          >
            {props.portalBusy ? 'Opening…' : 'Manage billing'}
          </button>
        </div>
      </div>
      <div className="pv-bill-usage">
        <h2 className="pv-bill-caption">USAGE</h2>
        {props.usageLoading ? (
          <Loader size="sm" aria-label="Loading usage" />
        ) : rows.length === 0 ? (
          <p className="pv-muted">No usage data available.</p>
        ) : (
          <ul className="pv-bill-meters">
            {rows.map((row) => (
              <li key={row.name}>
                <div className="pv-bill-meter-head">
                  <span>{row.label}</span>
                  <span>{row.value}</span>
                </div>
                {row.percent !== null && (
                  <div
                    className="pv-bill-meter"
                    role="progressbar"
                    aria-label={row.label}
                    aria-valuemin={0}
                    aria-valuemax={100}
                    aria-valuenow={row.percent}
                  >
                    <span style={{ width: `${String(row.percent)}%`, background: BAR_COLOURS[row.tone] }} />
                  </div>
                )}
              </li>
            ))}
          </ul>
        )}
        <div className="pv-bill-footer">
          <button
            type="button"
            className="pv-bill-button"
            disabled={noCustomer || props.portalBusy}
            onClick={props.onPortal}
          >
            {props.portalBusy && <Loader size={12} aria-hidden="true" />} Manage payment &amp; invoices
          </button>
          {cancellable && (
            <button type="button" className="pv-bill-link" disabled={props.cancelBusy} onClick={props.onCancel}>
              {props.cancelBusy ? 'Cancelling…' : 'Cancel subscription'}
            </button>
          )}
        </div>
      </div>
    </section>
  );
}
