import { formatCompactCount } from '../core/format/compactCount';
import type { BillingCycle, Plan, PlanFeature, ShownPlan, StripePrice, Subscription } from './types';

const TIER_RANK: Record<string, number> = { FREE: 0, BASIC: 1, PREMIUM: 2, ENTERPRISE: 3, ADD_ON: 4 };
const IN_FORCE = new Set(['ACTIVE', 'TRIALING']);
const LAPSED = new Set(['INCOMPLETE_EXPIRED', 'PAST_DUE', 'UNPAID', 'EXPIRED']);

const rank = (type: string | undefined) => TIER_RANK[type ?? ''] ?? 0;
const isOtherStorefront = (plan: Plan) => plan.billingProvider === 'SHOPIFY' || plan.internalId === 'shopify-plan';
const pricesOf = (plan: Plan): StripePrice[] => plan.stripe?.prices ?? [];
const priceFor = (plan: Plan, cycle: BillingCycle) => pricesOf(plan).find((p) => p.recurring?.interval === cycle);

export interface PlanLists {
  plans: ShownPlan[];
  addons: Plan[];
}

/** The subscription plans with their price for `cycle`, and the add-ons apart, in the server's order. */
export function buildPlanLists(all: readonly Plan[], cycle: BillingCycle): PlanLists {
  const plans: ShownPlan[] = [];
  const addons: Plan[] = [];
  for (const plan of all) {
    if (isOtherStorefront(plan)) continue;
    if (plan.type === 'ADD_ON') {
      addons.push(plan);
    } else if (plan.type === 'ENTERPRISE' || pricesOf(plan).length === 0) {
      plans.push({ ...plan, priceId: '', nickname: plan.name });
    } else {
      const price = priceFor(plan, cycle);
      plans.push({
        ...plan,
        nickname: price?.nickname ?? plan.name,
        priceId: price?.id ?? '',
        ...(price ? { stripe: { ...plan.stripe, prices: [price] } } : {}),
      });
    }
  }
  return { plans, addons };
}

/** The Stripe price to buy for `cycle`: the chosen one, else one of the cycle, else the first; '' for none. */
export function checkoutPriceId(plan: Plan & { priceId?: string }, cycle: BillingCycle): string {
  if (plan.priceId) return plan.priceId;
  return priceFor(plan, cycle)?.id ?? pricesOf(plan)[0]?.id ?? '';
}

/** What the plan costs per cycle: its list price, or what is actually charged. */
export function planPrice(plan: Plan, cycle: BillingCycle, listPrice: boolean): number {
  const price = plan.price ?? 0;
  const above0 = (n: number | undefined): n is number => n !== undefined && n > 0;
  if (cycle === 'month') return listPrice || !plan.discountedPrice ? price : plan.discountedPrice;
  if (listPrice) return above0(plan.annualPrice) ? plan.annualPrice : price * 10;
  if (above0(plan.annualDiscountedPrice)) return plan.annualDiscountedPrice;
  if (above0(plan.annualPrice)) return plan.annualPrice;
  if (above0(plan.discountedPrice)) return plan.discountedPrice * 10;
  return price * 10;
}

const SUPPORT: Record<string, string> = {
  FREE: 'Community',
  BASIC: 'Email + Community',
  PREMIUM: 'Priority Email / Chat',
  ENTERPRISE: 'Dedicated Manager + SLA',
};

const grouped = (n: number | undefined) => (n ?? 0).toLocaleString('en-US');

/** The limits a plan card lists, in a fixed order, then its support level. */
export function planFeatureLines(plan: Plan): string[] {
  const features = new Map<string, PlanFeature>();
  for (const feature of plan.features ?? []) if (!features.has(feature.name)) features.set(feature.name, feature);
  const lines: string[] = [];
  const add = (name: string, line: (f: PlanFeature) => string) => {
    const feature = features.get(name);
    if (feature) lines.push(line(feature));
  };
  const compact = (f: PlanFeature) => formatCompactCount(f.quantity ?? 0);
  add('chatBot', (f) => `Chatbots: ${f.isUnlimited ? 'Unlimited' : String(f.quantity ?? 0)}`);
  add('messageCredit', (f) =>
    f.isUnlimited ? 'Message Credits: Unlimited' : `Message Credits: ${grouped(f.quantity)}/month`,
  );
  add('teamSeats', (f) => `Team Seats: ${f.isUnlimited ? 'Unlimited' : String(f.quantity ?? 0)}`);
  add('knowledgeBase', (f) => {
    if (!f.isUnlimited) return `Knowledge Base: ${compact(f)} characters`;
    return `Knowledge Base: ${plan.type === 'ENTERPRISE' ? 'Custom' : `${compact(f)}+ characters`}`;
  });
  add('urlCrawls', (f) => `URL Crawl Limit: ${f.isUnlimited ? 'Unlimited' : `${compact(f)} Pages/month`}`);
  const support = SUPPORT[plan.type];
  if (support) lines.push(`Support: ${support}`);
  return lines;
}

/** The label of a plan card's button against the subscription shown. */
export function planActionLabel(plan: Plan, subscription: Subscription | null): string {
  if (plan.type === 'ENTERPRISE') return 'Contact Us';
  if (!subscription) return plan.type === 'FREE' ? 'Current Plan' : 'Upgrade';
  if (subscription.planId === plan.id) {
    const status = subscription.status ?? '';
    if (IN_FORCE.has(status)) return 'Current Plan';
    if (LAPSED.has(status)) return 'Resubscribe';
    if (status === 'CANCELED') return 'Renew';
  }
  const mine = plan.price ?? 0;
  const theirs = subscription.plan?.price ?? 0;
  if (mine !== theirs) return mine > theirs ? 'Upgrade' : 'Downgrade';
  const mineRank = rank(plan.type);
  const theirsRank = rank(subscription.plan?.type);
  if (mineRank !== theirsRank) return mineRank > theirsRank ? 'Upgrade' : 'Downgrade';
  return plan.type === 'FREE' ? 'Start Free Trial' : 'Purchase';
}

/**
 * Whether the card's button is off. A lapsed subscription's own plan stays
 * choosable ("Resubscribe" starts a checkout), unlike one still in force.
 */
export function planActionDisabled(plan: Plan, subscription: Subscription | null, busy: boolean): boolean {
  if (busy) return true;
  const label = planActionLabel(plan, subscription);
  if (subscription?.planId === plan.id && subscription.status !== 'CANCELED' && label !== 'Resubscribe') return true;
  if (plan.type === 'FREE' && !subscription) return true;
  return label === 'Current Plan' && plan.type !== 'ENTERPRISE';
}

/** Whether a paid plan is being paid for now: changes then go through the plan-change call, not a checkout. */
export function hasPaidSubscriptionInForce(subscription: Subscription | null): subscription is Subscription {
  return !!subscription && IN_FORCE.has(subscription.status ?? '') && (subscription.plan?.price ?? 0) > 0;
}

/** The name on the current-plan card. */
export function currentPlanName(subscription: Subscription | null, now: Date = new Date()): string {
  const plan = subscription?.plan;
  if (!subscription || !plan) return 'Starter';
  const cancelAt = subscription.cancelAt ? Date.parse(subscription.cancelAt) : NaN;
  if (subscription.status === 'CANCELED' && cancelAt < now.getTime()) return 'Starter';
  const trialEnd = subscription.trialEnd ? Date.parse(subscription.trialEnd) : NaN;
  if (plan.type === 'FREE' && trialEnd > now.getTime()) return 'Starter';
  return !plan.name || plan.name === 'Free' ? 'Starter' : plan.name;
}

export const planDisplayName = (plan: Plan) => plan.pageData?.name ?? plan.displayName ?? plan.name;

/** The subscription add-ons in force for an add-on plan, and how many units they hold together. */
export function addonsInForce(subscription: Subscription | null, addonPlanId: string) {
  const held = (subscription?.subscriptionAddons ?? []).filter(
    (addon) => addon.planId === addonPlanId && addon.status === 'active',
  );
  return { held, quantity: held.reduce((sum, addon) => sum + (addon.quantity ?? 1), 0) };
}
