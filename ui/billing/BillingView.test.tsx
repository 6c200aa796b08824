import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { config } from '../core/config';
import { useToastStore } from '../core/toast/toastStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import BillingView from './BillingView';
import type { Plan, Subscription } from './types';

listenDuringTests();

const prices = (stem: string) => ({
  prices: [
    { id: `${stem}_m`, nickname: `${stem} monthly`, recurring: { interval: 'month' } },
    { id: `${stem}_y`, nickname: `${stem} yearly`, recurring: { interval: 'year' } },
  ],
});
const PLANS: Plan[] = [
  { id: 'free', name: 'Free', type: 'FREE', price: 0 },
  { id: 'basic', name: 'Basic', type: 'BASIC', price: 29, stripe: prices('basic') },
  { id: 'growth', name: 'Growth', type: 'PREMIUM', price: 99, stripe: prices('growth') },
  { id: 'store', name: 'Store Growth', type: 'PREMIUM', price: 99, billingProvider: 'SHOPIFY' },
  { id: 'seats', name: 'Team seats', type: 'ADD_ON', price: 5, slug: 'team-seats', stripe: prices('seats') },
];

const trialingOnBasic: Subscription = {
  id: 'sub1',
  planId: 'basic',
  status: 'TRIALING',
  plan: { name: 'Basic', type: 'BASIC', price: 29 },
  stripeCustomerId: 'cus_1',
  subscriptionAddons: [],
};

function serve(subscription: Subscription | null) {
  const posts: { path: string; body: unknown }[] = [];
  const record = async ({ request }: { request: Request }) => {
    posts.push({ path: new URL(request.url).pathname, body: await request.json() });
    return HttpResponse.json({ data: { sessionUrl: 'http://127.0.0.1:5000/checkout/cs_1' } });
  };
  server.use(
    http.get(`${config.apiBase}/plans`, () => HttpResponse.json({ data: PLANS })),
    http.get(`${config.apiBase}/subscription/me/:which`, ({ params }) =>
      params.which === 'usage'
        ? HttpResponse.json({ data: { metrics: [] } })
        : params.which === 'payment-status'
          ? HttpResponse.json({ data: { hasIssue: false } })
          : HttpResponse.json({ data: { subscription } }),
    ),
    http.post(`${config.apiBase}/subscription/*`, record),
    http.post(`${config.apiBase}/stripe/*`, record),
  );
  return posts;
}

const toasts = () => useToastStore.getState().toasts.map((toast) => `${toast.color}: ${toast.title}`);

describe('BillingView', () => {
  beforeEach(() => {
    useToastStore.setState({ toasts: [] });
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('sends an account without a subscription to the payment page, returning to the web site', async () => {
    const opened = vi.fn();
    vi.stubGlobal('open', opened);
    const posts = serve(null);
    const user = userEvent.setup();
    renderWithClient(<BillingView />);
    const free = await screen.findByRole('button', { name: 'Current Plan: Free' });
    expect(free).toBeDisabled();
    expect(screen.queryByRole('article', { name: 'Store Growth' })).toBeNull();
    expect(screen.getByRole('region', { name: 'Current plan' })).toHaveTextContent('StarterFREE');

    await user.click(screen.getByRole('radio', { name: 'Yearly · Save 20%' }));
    await user.click(screen.getByRole('button', { name: 'Upgrade: Growth' }));
    await waitFor(() => {
      expect(opened).toHaveBeenCalledWith('http://127.0.0.1:5000/checkout/cs_1', '_blank', 'noopener,noreferrer');
    });
    expect(posts).toEqual([
      {
        path: '/stripe/create-checkout-session',
        body: {
          customerId: '',
          priceId: 'growth_y',
          mode: 'subscription',
          successUrl: `${config.website}/profile?status=success`,
          cancelUrl: `${config.website}/profile?status=canceled`,
          quantity: 1,
          metadata: { planId: 'growth' },
        },
      },
    ]);
    expect(toasts()).toEqual(['blue: Continue in your browser']);
  });

  it('changes a paid plan in place and cancels for the free plan, opening nothing', async () => {
    const opened = vi.fn();
    vi.stubGlobal('open', opened);
    const posts = serve(trialingOnBasic);
    const user = userEvent.setup();
    renderWithClient(<BillingView />);
    await user.click(await screen.findByRole('button', { name: 'Upgrade: Growth' }));
    await waitFor(() => {
      expect(toasts()).toEqual(['green: Plan updated']);
    });
    await user.click(screen.getByRole('button', { name: 'Downgrade: Free' }));
    await waitFor(() => {
      expect(toasts()).toEqual(['green: Plan updated', 'green: Subscription canceled']);
    });
    expect(posts).toEqual([
      {
        path: '/subscription/change-plan',
        body: { subscriptionId: 'sub1', newPlanId: 'growth', immediate: true, billingCycle: 'monthly' },
      },
      { path: '/subscription/sub1/cancel', body: { cancelReason: 'User downgraded from desktop app' } },
    ]);
    expect(opened).not.toHaveBeenCalled();
  });

  it('counts every add-on in force and removes the first', async () => {
    const posts = serve({
      ...trialingOnBasic,
      status: 'ACTIVE',
      subscriptionAddons: [
        { id: 'a1', planId: 'seats', status: 'active', quantity: 2, name: 'Team seats' },
        { id: 'a2', planId: 'seats', status: 'active', name: 'Team seats' },
      ],
    });
    const user = userEvent.setup();
    renderWithClient(<BillingView />);
    await user.click(await screen.findByRole('button', { name: '＋ Add-ons' }));
    const card = await screen.findByRole('article', { name: 'Team seats' });
    expect(card).toHaveTextContent('Active · quantity 3');
    await user.click(within(card).getByRole('button', { name: 'Remove: Team seats' }));
    await waitFor(() => {
      expect(toasts()).toEqual(['green: Removed']);
    });
    expect(posts).toEqual([{ path: '/subscription/addon/a1/cancel', body: {} }]);
  });

  it('shows only the failure line when the plans cannot load', async () => {
    serve(null);
    server.use(http.get(`${config.apiBase}/plans`, () => HttpResponse.json({ message: 'down' }, { status: 503 })));
    renderWithClient(<BillingView />);
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Could not load billing information. Please try again later.',
    );
  });
});
