import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../api/ApiClient';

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

/**
 * The plan list and the active subscription: read by the plans view and by the
 * team view's seat checkout, so both share one cached form under one key.
 */
export const planKeys = {
  plans: ['plans'] as const,
  activeSubscription: ['active-subscription'] as const,
};

export async function listPlans(client: ApiClient): Promise<Plan[]> {
  const answer = await client.get<Envelope<Plan[] | null>>('/plans?includeStripeData=true');
  return Array.isArray(answer.data) ? answer.data : [];
}

export async function getSubscription(client: ApiClient, which: 'active' | 'display'): Promise<Subscription | null> {
  const answer = await client.get<Envelope<{ subscription?: Subscription | null }>>(`/subscription/me/${which}`);
  return answer.data.subscription ?? null;
}

export const plansQuery = () => queryOptions({ queryKey: planKeys.plans, queryFn: () => listPlans(api), retry: false });
export const activeSubscriptionQuery = () =>
  queryOptions({
    queryKey: planKeys.activeSubscription,
    queryFn: () => getSubscription(api, 'active'),
    retry: false,
  });
