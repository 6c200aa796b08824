import { describe, expect, it } from 'vitest';
import {
  addonsInForce,
  buildPlanLists,
  checkoutPriceId,
  currentPlanName,
  planActionDisabled,
  planActionLabel,
  planFeatureLines,
  planPrice,
} from './plans';
import type { Plan, StripePrice, Subscription } from './types';

const price = (id: string, interval: string, nickname?: string): StripePrice => ({
  id,
  nickname,
  recurring: { interval },
});
const plan = (fields: Partial<Plan> & { id: string; type: string }): Plan => ({ name: fields.id, ...fields });

const free = plan({ id: 'free', name: 'Free', type: 'FREE', price: 0 });
const basic = plan({ id: 'basic', type: 'BASIC', price: 29 });
const premium = plan({ id: 'premium', type: 'PREMIUM', price: 29 });
const growth = plan({ id: 'growth', type: 'PREMIUM', price: 99 });
const enterprise = plan({ id: 'ent', type: 'ENTERPRISE', price: 999 });

const on = (p: Plan, status: string, extra: Partial<Subscription> = {}): Subscription => ({
  id: 'sub',
  planId: p.id,
  status,
  plan: { name: p.name, type: p.type, price: p.price },
  ...extra,
});

describe('buildPlanLists', () => {
  const all: Plan[] = [
    plan({ id: 'store', type: 'PREMIUM', billingProvider: 'SHOPIFY' }),
    plan({
      id: 'pro',
      name: 'Pro',
      type: 'PREMIUM',
      stripe: { prices: [price('pro_m', 'month', 'Pro monthly'), price('pro_y', 'year')] },
    }),
    plan({ id: 'seats', type: 'ADD_ON', stripe: { prices: [price('seat_m', 'month')] } }),
    plan({ id: 'store2', type: 'BASIC', internalId: 'shopify-plan' }),
    plan({ id: 'ent', name: 'Enterprise', type: 'ENTERPRISE', stripe: { prices: [price('ent_m', 'month')] } }),
    plan({ id: 'free', name: 'Free', type: 'FREE' }),
    plan({ id: 'monthly', name: 'Monthly only', type: 'BASIC', stripe: { prices: [price('mo_m', 'month')] } }),
  ];

  it('skips the other storefront, sets add-ons apart and keeps the server order', () => {
    const { plans, addons } = buildPlanLists(all, 'month');
    expect(plans.map((p) => p.id)).toEqual(['pro', 'ent', 'free', 'monthly']);
    expect(addons).toEqual([all[2]]);
  });

  it.each([
    ['month', 'pro', 'pro_m', 'Pro monthly', ['pro_m']],
    ['year', 'pro', 'pro_y', 'Pro', ['pro_y']],
    ['month', 'ent', '', 'Enterprise', ['ent_m']],
    ['year', 'free', '', 'Free', []],
    ['year', 'monthly', '', 'Monthly only', ['mo_m']],
  ] as const)('for the %s cycle gives %s the price %j', (cycle, id, priceId, nickname, prices) => {
    const shown = buildPlanLists(all, cycle).plans.find((p) => p.id === id);
    expect(shown?.priceId).toBe(priceId);
    expect(shown?.nickname).toBe(nickname);
    expect((shown?.stripe?.prices ?? []).map((p) => p.id)).toEqual(prices);
  });

  it('buys a plan whose only price is monthly at that price in the yearly cycle', () => {
    const shown = buildPlanLists(all, 'year').plans.find((p) => p.id === 'monthly');
    expect(shown && checkoutPriceId(shown, 'year')).toBe('mo_m');
  });
});

describe('checkoutPriceId', () => {
  const prices = { stripe: { prices: [price('m', 'month'), price('y', 'year')] } };
  it.each<[Partial<Plan> & { priceId?: string }, 'month' | 'year', string]>([
    [{ priceId: 'chosen', ...prices }, 'year', 'chosen'],
    [{ priceId: '', ...prices }, 'year', 'y'],
    [{ ...prices }, 'month', 'm'],
    [{ stripe: { prices: [price('y', 'year')] } }, 'month', 'y'],
    [{}, 'month', ''],
  ])('%j for %s → %j', (fields, cycle, expected) => {
    expect(checkoutPriceId({ ...plan({ id: 'p', type: 'BASIC' }), ...fields }, cycle)).toBe(expected);
  });
});

describe('planPrice', () => {
  it.each([
    ['year', { price: 29 }, 290, 290],
    ['year', { price: 29, discountedPrice: 19 }, 290, 190],
    ['year', { price: 29, annualPrice: 348, annualDiscountedPrice: 278 }, 348, 278],
    ['year', { price: 29, annualPrice: 300 }, 300, 300],
    ['month', { price: 49, discountedPrice: 0 }, 49, 49],
    ['month', { price: 49, discountedPrice: 39 }, 49, 39],
    ['month', {}, 0, 0],
  ] as const)('%s of %j: list %d, charged %d', (cycle, fields, list, charged) => {
    const p = plan({ id: 'p', type: 'BASIC', ...fields });
    expect([planPrice(p, cycle, true), planPrice(p, cycle, false)]).toEqual([list, charged]);
  });
});

describe('planFeatureLines', () => {
  it('lists the limits in a fixed order, then the support level', () => {
    const features = [
      { name: 'urlCrawls', quantity: 2000 },
      { name: 'knowledgeBase', quantity: 1_500_000 },
      { name: 'messageCredit', quantity: 10000 },
      { name: 'teamSeats', quantity: 5 },
      { name: 'chatBot', quantity: 8 },
    ];
    expect(planFeatureLines(plan({ id: 'g', type: 'PREMIUM', features }))).toEqual([
      'Chatbots: 8',
      'Message Credits: 10,000/month',
      'Team Seats: 5',
      'Knowledge Base: 1.5M characters',
      'URL Crawl Limit: 2K Pages/month',
      'Support: Priority Email / Chat',
    ]);
  });

  it.each([
    ['ENTERPRISE', 'Knowledge Base: Custom', 'Support: Dedicated Manager + SLA'],
    ['BASIC', 'Knowledge Base: 100K+ characters', 'Support: Email + Community'],
  ])('words unlimited limits for %s', (type, knowledge, support) => {
    const features = ['chatBot', 'messageCredit', 'teamSeats', 'knowledgeBase', 'urlCrawls'].map((name) => ({
      name,
      quantity: 100_000,
      isUnlimited: true,
    }));
    expect(planFeatureLines(plan({ id: 'x', type, features }))).toEqual([
      'Chatbots: Unlimited',
      'Message Credits: Unlimited',
      'Team Seats: Unlimited',
      knowledge,
      'URL Crawl Limit: Unlimited',
      support,
    ]);
  });

  it('gives an add-on no support line and a missing quantity 0', () => {
    expect(planFeatureLines(plan({ id: 'a', type: 'ADD_ON', features: [{ name: 'knowledgeBase' }] }))).toEqual([
      'Knowledge Base: 0 characters',
    ]);
  });
});

describe('planActionLabel and its disabled rule', () => {
  it.each([
    [enterprise, on(growth, 'ACTIVE'), 'Contact Us', false],
    [free, null, 'Current Plan', true],
    [basic, null, 'Upgrade', false],
    [growth, on(growth, 'ACTIVE'), 'Current Plan', true],
    [growth, on(growth, 'TRIALING'), 'Current Plan', true],
    [growth, on(growth, 'PAST_DUE'), 'Resubscribe', false],
    [growth, on(growth, 'INCOMPLETE_EXPIRED'), 'Resubscribe', false],
    [growth, on(growth, 'CANCELED'), 'Renew', false],
    [growth, on(growth, 'INCOMPLETE'), 'Purchase', true],
    [growth, on(basic, 'ACTIVE'), 'Upgrade', false],
    [basic, on(growth, 'ACTIVE'), 'Downgrade', false],
    [free, on(growth, 'ACTIVE'), 'Downgrade', false],
    [premium, on(basic, 'ACTIVE'), 'Upgrade', false],
    [basic, on(premium, 'ACTIVE'), 'Downgrade', false],
    [basic, on(plan({ id: 'odd', type: 'LEGACY', price: 29 }), 'ACTIVE'), 'Upgrade', false],
    [plan({ id: 'b2', type: 'BASIC', price: 29 }), on(basic, 'ACTIVE'), 'Purchase', false],
    [plan({ id: 'f2', type: 'FREE', price: 0 }), on(free, 'ACTIVE'), 'Start Free Trial', false],
  ] as const)('%o against %o reads %j (disabled: %s)', (p, subscription, label, disabled) => {
    expect(planActionLabel(p, subscription)).toBe(label);
    expect(planActionDisabled(p, subscription, false)).toBe(disabled);
  });

  it('turns every card off while a billing action runs', () => {
    expect(planActionDisabled(basic, null, true)).toBe(true);
  });
});

describe('currentPlanName', () => {
  const now = new Date('2026-06-01T00:00:00Z');
  it.each([
    [null, 'Starter'],
    [on(growth, 'ACTIVE'), 'growth'],
    [on(free, 'ACTIVE'), 'Starter'],
    [on(growth, 'CANCELED', { cancelAt: '2026-05-01T00:00:00Z' }), 'Starter'],
    [on(growth, 'CANCELED', { cancelAt: '2026-07-01T00:00:00Z' }), 'growth'],
    [on(plan({ id: 't', name: 'Trial', type: 'FREE' }), 'TRIALING', { trialEnd: '2026-06-10T00:00:00Z' }), 'Starter'],
  ])('%o → %s', (subscription, name) => {
    expect(currentPlanName(subscription, now)).toBe(name);
  });
});

describe('addonsInForce', () => {
  it('adds the quantities of the add-ons in force, a missing one counting 1', () => {
    const subscription = on(growth, 'ACTIVE', {
      subscriptionAddons: [
        { id: 'a1', planId: 'seats', status: 'active', quantity: 2 },
        { id: 'a2', planId: 'seats', status: 'canceled', quantity: 5 },
        { id: 'a3', planId: 'seats', status: 'active' },
        { id: 'a4', planId: 'credits', status: 'active', quantity: 9 },
      ],
    });
    const { held, quantity } = addonsInForce(subscription, 'seats');
    expect(quantity).toBe(3);
    expect(held[0]?.id).toBe('a1');
  });
});
