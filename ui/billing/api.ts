import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { chatbotListKey, messageAllocationsKey } from '../core/chatbots/api';
import { featureUsageKey } from '../core/featureUsage/api';
import { getSubscription, planKeys } from '../core/billing/plans';
import { refreshOn } from '../core/queries/refresh';
import type { BillingCycle, Invoice, PaymentStatus, UsageMetric } from './types';

export const billingKeys = {
  ...planKeys,
  subscriptionDisplay: ['subscription-display'] as const,
  billing: ['billing'] as const,
  usage: ['billing', 'usage'] as const,
  history: ['billing', 'history'] as const,
  paymentStatus: ['payment-status'] as const,
};

/**
 * What a plan change, a cancellation or an add-on removal can change: the
 * plan and its usage, and every allowance other views show. The prefixes of
 * other folders are spelled here only where no factory exports them.
 */
export const AFTER_BILLING_CHANGE: readonly (readonly unknown[])[] = [
  billingKeys.activeSubscription,
  billingKeys.subscriptionDisplay,
  billingKeys.billing,
  billingKeys.plans,
  billingKeys.paymentStatus,
  ['user-analytics'],
  featureUsageKey,
  messageAllocationsKey,
  chatbotListKey,
  ['chat-doc-limits'],
  ['ai-models-for-me'],
];

// A payment changes the plan, its usage, the invoices and the payment status.
refreshOn(
  'billingReturn',
  billingKeys.activeSubscription,
  billingKeys.subscriptionDisplay,
  billingKeys.billing,
  billingKeys.plans,
  billingKeys.paymentStatus,
);

const PAYMENT_STATUS_REFRESH_MS = 300_000;

export async function getUsage(client: ApiClient): Promise<UsageMetric[]> {
  const answer = await client.get<Envelope<{ metrics?: UsageMetric[] }>>('/subscription/me/usage');
  return answer.data.metrics ?? [];
}

export async function getBillingHistory(client: ApiClient): Promise<Invoice[]> {
  const answer = await client.get<Envelope<{ invoices?: Invoice[] }>>('/stripe/billing-history?limit=20');
  return answer.data.invoices ?? [];
}

export async function getPaymentStatus(client: ApiClient): Promise<PaymentStatus> {
  const answer = await client.get<Envelope<PaymentStatus>>('/subscription/me/payment-status');
  return answer.data;
}

export async function changePlan(
  client: ApiClient,
  subscriptionId: string,
  newPlanId: string,
  cycle: BillingCycle,
): Promise<void> {
  await client.post('/subscription/change-plan', {
    subscriptionId,
    newPlanId,
    immediate: true,
    billingCycle: cycle === 'year' ? 'yearly' : 'monthly',
  });
}

export async function cancelSubscription(client: ApiClient, subscriptionId: string): Promise<void> {
  await client.post(`/subscription/${encodeURIComponent(subscriptionId)}/cancel`, {
    cancelReason: 'User downgraded from desktop app',
  });
}

export async function cancelAddon(client: ApiClient, subscriptionAddonId: string): Promise<void> {
  await client.post(`/subscription/addon/${encodeURIComponent(subscriptionAddonId)}/cancel`, {});
}

export interface PlanCheckout {
  customerId: string;
  priceId: string;
  planId: string;
  successUrl: string;
  cancelUrl: string;
}

export async function createCheckout(client: ApiClient, checkout: PlanCheckout): Promise<string> {
  const answer = await client.post<Envelope<{ sessionUrl?: string }>>('/stripe/create-checkout-session', {
    customerId: checkout.customerId,
    priceId: checkout.priceId,
    mode: 'subscription',
    successUrl: checkout.successUrl,
    cancelUrl: checkout.cancelUrl,
    quantity: 1,
    metadata: { planId: checkout.planId },
  });
  return answer.data.sessionUrl ?? '';
}

export interface AddonCheckout {
  customerId: string;
  addonPlanId: string;
  stripePriceId: string;
  quantity: number;
  successUrl: string;
  cancelUrl: string;
}

/** Also how the team view buys seats (`quantity` seats of the "team-seats" add-on). */
export async function createAddonCheckout(client: ApiClient, checkout: AddonCheckout): Promise<string> {
  const answer = await client.post<Envelope<{ sessionUrl?: string }>>('/stripe/create-addon-checkout-session', {
    ...checkout,
  });
  return answer.data.sessionUrl ?? '';
}

export async function createPortalSession(client: ApiClient, customerId: string, returnUrl: string): Promise<string> {
  const answer = await client.post<Envelope<{ portalSessionUrl?: string }>>('/stripe/update-subscription', {
    customerId,
    returnUrl: returnUrl.trim(),
  });
  return answer.data.portalSessionUrl ?? '';
}

const once = { retry: false } as const;

export const subscriptionDisplayQuery = () =>
  queryOptions({
    queryKey: billingKeys.subscriptionDisplay,
    queryFn: () => getSubscription(api, 'display'),
    ...once,
  });
export const usageQuery = () => queryOptions({ queryKey: billingKeys.usage, queryFn: () => getUsage(api), ...once });
export const billingHistoryQuery = () =>
  queryOptions({ queryKey: billingKeys.history, queryFn: () => getBillingHistory(api), ...once });
export const paymentStatusQuery = () =>
  queryOptions({
    queryKey: billingKeys.paymentStatus,
    queryFn: () => getPaymentStatus(api),
    refetchInterval: PAYMENT_STATUS_REFRESH_MS,
    ...once,
  });
