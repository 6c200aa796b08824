import type { BillingTab } from './useBillingView';

export const BILLING_TABS: readonly { id: BillingTab; label: string }[] = [
  { id: 'plans', label: 'Plans & Pricing' },
  { id: 'addons', label: 'Add-ons' },
  { id: 'history', label: 'Billing History' },
];
