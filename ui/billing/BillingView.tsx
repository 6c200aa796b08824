import './billing.css';
import { Loader } from '@mantine/core';
import { BillingHistory } from './BillingHistory';
import { ViewTabs, viewTabPanelProps } from '../core/records/ViewTabs';
import { BILLING_TABS } from './billingTabs';
import { CurrentPlanCard } from './CurrentPlanCard';
import { PaymentStatusBanner } from './PaymentStatusBanner';
import { AddonCard, PlanCard } from './PlanCards';
import { type BillingViewState, useBillingView } from './useBillingView';

function CycleSwitch({ view }: { view: BillingViewState }) {
  return (
    <div className="pv-bill-cycle" role="radiogroup" aria-label="Billing cycle">
      {(
        [
          ['month', 'Monthly'],
          ['year', 'Yearly · Save 20%'],
        ] as const
      ).map(([cycle, label]) => (
        <button
          key={cycle}
          type="button"
          role="radio"
          aria-checked={view.cycle === cycle}
          onClick={() => {
            view.setCycle(cycle);
          }}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

function TabContent({ view }: { view: BillingViewState }) {
  if (view.tab === 'history') {
    return <BillingHistory invoices={view.history.data} loading={view.history.isPending} />;
  }
  if (view.plans.isPending || view.active.isPending) return <Loader aria-label="Loading plans" />;
  const subscription = view.shownSubscription;
  if (view.tab === 'plans') {
    return (
      <>
        <CycleSwitch view={view} />
        <div className="pv-bill-grid">
          {view.lists.plans.map((plan) => (
            <PlanCard
              key={plan.id}
              plan={plan}
              cycle={view.cycle}
              subscription={subscription}
              busy={view.busyId === plan.id}
              anyBusy={view.anyBusy}
              onChoose={(chosen) => void view.choosePlan(chosen)}
            />
          ))}
        </div>
      </>
    );
  }
  return (
    <>
      <CycleSwitch view={view} />
      {view.lists.addons.length === 0 ? (
        <p className="pv-muted">No add-ons available.</p>
      ) : (
        <div className="pv-bill-grid">
          {view.lists.addons.map((addon) => (
            <AddonCard
              key={addon.id}
              addon={addon}
              cycle={view.cycle}
              subscription={view.activeSubscription}
              busy={view.busyId === addon.id}
              anyBusy={view.anyBusy}
              onBuy={(chosen) => void view.buyAddon(chosen)}
              onRemove={(chosen) => void view.removeAddon(chosen)}
            />
          ))}
        </div>
      )}
    </>
  );
}

/** Plans & Billing: the current plan and its usage, plans, add-ons and invoices. */
export default function BillingView() {
  const view = useBillingView();
  if (view.plans.isError) {
    return (
      <div className="pv-bill">
        <p role="alert">Could not load billing information. Please try again later.</p>
      </div>
    );
  }
  return (
    <div className="pv-bill">
      <header>
        <h1 className="pv-bill-title">Plans &amp; Billing</h1>
        <p className="pv-muted">Manage your subscription, add-ons, and payment.</p>
      </header>
      <PaymentStatusBanner status={view.paymentStatus} />
      <CurrentPlanCard
        subscription={view.shownSubscription}
        usage={view.usage.data}
        usageLoading={view.usage.isPending}
        portalBusy={view.portalBusy}
        cancelBusy={view.cancelBusy}
        onAddons={() => {
          view.setTab('addons');
        }}
        onPortal={() => void view.openPortal()}
        onCancel={() => void view.cancelCurrent()}
      />
      <ViewTabs
        tabs={BILLING_TABS}
        value={view.tab}
        onChange={view.setTab}
        label="Billing sections"
        idPrefix="pv-bill"
      />
      <div {...viewTabPanelProps('pv-bill', view.tab)} className="pv-bill-panel">
        <TabContent view={view} />
      </div>
    </div>
  );
}
