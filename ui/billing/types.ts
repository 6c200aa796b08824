/** "month" or "year", the words of a Stripe price's `recurring.interval`. */
export type BillingCycle = 'month' | 'year';

export type PlanType = 'FREE' | 'BASIC' | 'PREMIUM' | 'ENTERPRISE' | 'ADD_ON';

export interface PlanFeature {
  name: string;
  quantity?: number;
  isUnlimited?: boolean;
}

export interface StripePrice {
  id: string;
  nickname?: string | null;
  recurring?: { interval?: string } | null;
}

export interface Plan {
  id: string;
  name: string;
  displayName?: string;
  type: string;
  price?: number;
  discountedPrice?: number;
  annualPrice?: number;
  annualDiscountedPrice?: number;
  billingProvider?: string;
  internalId?: string;
  features?: PlanFeature[];
  pageData?: { name?: string; description?: string; descriptionTagline?: string };
  stripe?: { prices?: StripePrice[] };
  slug?: string;
  stripePriceId?: string;
}

/** A subscription plan as the view shows it: the price to buy for the chosen cycle. */
export interface ShownPlan extends Plan {
  priceId: string;
  nickname: string;
}

export interface SubscriptionAddon {
  id: string;
  planId: string;
  status?: string;
  quantity?: number;
  name?: string;
  description?: string;
}

export interface Subscription {
  id: string;
  planId?: string;
  plan?: { name?: string; type?: string; price?: number; discountedPrice?: number } | null;
  status?: string;
  billingCycle?: string;
  currentPeriodEnd?: string;
  cancelAt?: string | null;
  trialEnd?: string | null;
  stripeCustomerId?: string | null;
  subscriptionAddons?: SubscriptionAddon[];
}

export interface UsageMetric {
  name: string;
  used?: number;
  limit?: number;
  unit?: string;
  percentage?: number;
  isUnlimited?: boolean;
}

export interface Invoice {
  id: string;
  date?: string;
  description?: string;
  number?: string;
  amount?: number;
  currency?: string;
  status?: string;
  invoiceUrl?: string;
  invoicePdf?: string;
}

export interface PaymentStatus {
  hasIssue: boolean;
  retryCount?: number;
  maxRetries?: number;
  lastFailure?: string;
  nextRetry?: string;
  isSuspended?: boolean;
  updatePaymentUrl?: string;
}
