import type { Plan } from '../core/billing/plans';

/** "month" or "year", the words of a Stripe price's `recurring.interval`. */
export type BillingCycle = 'month' | 'year';

export type { PlanType, PlanFeature, StripePrice, Plan, SubscriptionAddon, Subscription } from '../core/billing/plans';

/** A subscription plan as the view shows it: the price to buy for the chosen cycle. */
export interface ShownPlan extends Plan {
  priceId: string;
  nickname: string;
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
