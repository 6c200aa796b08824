import type { BillingTab } from './useBillingView';

export const BILLING_TABS: readonly { id: BillingTab; label: string }[] = [
  { id: 'plans', label: 'Plans & Pricing' },
  { id: 'addons', label: 'Add-ons' },
  { id: 'history', label: 'Billing History' },
];

/** The tab the arrow, Home and End keys move to; null for other keys. */
export function billingTabForKey(current: BillingTab, key: string): BillingTab | null {
  const index = BILLING_TABS.findIndex((tab) => tab.id === current);
  const count = BILLING_TABS.length;
  const moves: Record<string, number> = {
    ArrowRight: index + 1,
    ArrowLeft: index + count - 1,
    Home: 0,
    End: count - 1,
  };
  const target = moves[key];
  return target === undefined ? null : (BILLING_TABS[target % count]?.id ?? null);
}
