import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { activeSubscriptionQuery, plansQuery } from '../core/billing/plans';
import { billingReturnAddresses } from '../core/billing/returnAddresses';
import { config } from '../core/config';
import { openExternalUrl } from '../core/links/openExternalUrl';
import { showToast } from '../core/toast/toastStore';
import {
  AFTER_BILLING_CHANGE,
  billingHistoryQuery,
  cancelAddon,
  cancelSubscription,
  changePlan,
  createAddonCheckout,
  createCheckout,
  createPortalSession,
  paymentStatusQuery,
  subscriptionDisplayQuery,
  usageQuery,
} from './api';
import { addonsInForce, buildPlanLists, checkoutPriceId, hasPaidSubscriptionInForce, planDisplayName } from './plans';
import type { BillingCycle, Plan, ShownPlan } from './types';

export type BillingTab = 'plans' | 'addons' | 'history';

/** Without the loopback listener the payment pages return to the web site's profile. */
const RETURN_FALLBACK_PATH = '/profile';

const errorToast = (error: unknown, fallback: string) => {
  showToast({ title: 'Error', message: failureText(error, fallback), color: 'red' });
};

const NO_PAYMENT_ACCOUNT = 'No payment account yet — subscribe to a paid plan first.';

class Refusal extends Error {}

/** Opens a payment page in the browser and says where to go on. */
function openPaymentPage(url: string): void {
  if (openExternalUrl(url)) {
    showToast({
      title: 'Continue in your browser',
      message: 'Complete checkout in the browser window that just opened, then return here.',
      color: 'blue',
    });
  } else {
    showToast({ title: 'Error', message: 'Could not open the checkout page.', color: 'red' });
  }
}

/** The plans view's data, state and actions. */
export function useBillingView() {
  const client = useQueryClient();
  const [tab, setTab] = useState<BillingTab>('plans');
  const [cycle, setCycle] = useState<BillingCycle>('month');
  const [busyId, setBusyId] = useState<string | null>(null);
  const [portalBusy, setPortalBusy] = useState(false);
  const [cancelBusy, setCancelBusy] = useState(false);
  const [removingId, setRemovingId] = useState<string | null>(null);

  const plans = useQuery(plansQuery());
  const active = useQuery(activeSubscriptionQuery());
  const display = useQuery(subscriptionDisplayQuery());
  const usage = useQuery(usageQuery());
  const history = useQuery({ ...billingHistoryQuery(), enabled: tab === 'history' });
  const paymentStatus = useQuery(paymentStatusQuery());

  const lists = useMemo(() => buildPlanLists(plans.data ?? [], cycle), [plans.data, cycle]);
  const activeSubscription = active.data ?? null;
  const shownSubscription = display.data ?? activeSubscription;
  const customerId = activeSubscription?.stripeCustomerId ?? '';
  const anyBusy = busyId !== null || cancelBusy || removingId !== null;

  const refreshAfterChange = async () => {
    await Promise.all(AFTER_BILLING_CHANGE.map((queryKey) => client.invalidateQueries({ queryKey })));
  };

  const withBusy = async (id: string, work: () => Promise<void>) => {
    setBusyId(id);
    try {
      await work();
    } finally {
      setBusyId(null);
    }
  };

  const checkout = async (plan: ShownPlan) => {
    const priceId = checkoutPriceId(plan, cycle);
    if (priceId === '') {
      errorToast(null, 'This plan is not available for checkout right now.');
      return;
    }
    await withBusy(plan.id, async () => {
      let url: string;
      try {
        const addresses = await billingReturnAddresses(RETURN_FALLBACK_PATH);
        url = await createCheckout(api, { customerId, priceId, planId: plan.id, ...addresses });
      } catch (error) {
        errorToast(error, 'Failed to create checkout session.');
        return;
      }
      openPaymentPage(url);
    });
  };

  const choosePlan = async (plan: ShownPlan) => {
    if (plan.type === 'ENTERPRISE') {
      openExternalUrl(`${config.website}/contact-us`);
      return;
    }
    if (!hasPaidSubscriptionInForce(activeSubscription)) {
      await checkout(plan);
      return;
    }
    const subscription = activeSubscription;
    await withBusy(plan.id, async () => {
      if (plan.type === 'FREE') {
        try {
          await cancelSubscription(api, subscription.id);
          showToast({
            title: 'Subscription canceled',
            message: 'You will move to the Free plan at the end of your billing period.',
            color: 'green',
          });
          await refreshAfterChange();
        } catch (error) {
          errorToast(error, 'Failed to cancel subscription.');
        }
        return;
      }
      try {
        await changePlan(api, subscription.id, plan.id, cycle);
        showToast({
          title: 'Plan updated',
          message: `You are now on ${plan.pageData?.name ?? plan.name}.`,
          color: 'green',
        });
        await refreshAfterChange();
      } catch (error) {
        errorToast(error, 'Plan change failed.');
      }
    });
  };

  const buyAddon = async (addon: Plan) => {
    const stripePriceId = checkoutPriceId(addon, cycle);
    if (stripePriceId === '') {
      errorToast(null, 'This add-on is not available right now.');
      return;
    }
    await withBusy(addon.id, async () => {
      let url: string;
      try {
        const { successUrl, cancelUrl } = await billingReturnAddresses(RETURN_FALLBACK_PATH);
        url = await createAddonCheckout(api, {
          customerId,
          addonPlanId: addon.id,
          stripePriceId,
          quantity: 1,
          successUrl,
          cancelUrl,
        });
      } catch (error) {
        errorToast(error, 'Failed to purchase add-on.');
        return;
      }
      openPaymentPage(url);
    });
  };

  const removeAddon = async (addon: Plan) => {
    const first = addonsInForce(activeSubscription, addon.id).held[0];
    if (!first) return;
    setRemovingId(addon.id);
    try {
      await cancelAddon(api, first.id);
      showToast({ title: 'Removed', message: `${planDisplayName(addon)} canceled.`, color: 'green' });
      await refreshAfterChange();
    } catch (error) {
      errorToast(error, 'Failed to cancel add-on.');
    } finally {
      setRemovingId(null);
    }
  };

  const openPortal = async () => {
    setPortalBusy(true);
    try {
      if (customerId === '') throw new Refusal(NO_PAYMENT_ACCOUNT);
      const { portalUrl } = await billingReturnAddresses(RETURN_FALLBACK_PATH);
      const url = await createPortalSession(api, customerId, portalUrl);
      if (!openExternalUrl(url)) throw new Refusal('Failed to open the billing portal.');
    } catch (error) {
      errorToast(error, 'Failed to open the billing portal.');
    } finally {
      setPortalBusy(false);
    }
  };

  const cancelCurrent = async () => {
    if (!activeSubscription) return;
    setCancelBusy(true);
    setBusyId(activeSubscription.planId ?? null);
    try {
      await cancelSubscription(api, activeSubscription.id);
      showToast({
        title: 'Subscription canceled',
        message: 'Access continues until the end of your billing period.',
        color: 'green',
      });
      await refreshAfterChange();
    } catch (error) {
      errorToast(error, 'Failed to cancel subscription.');
    } finally {
      setCancelBusy(false);
      setBusyId(null);
    }
  };

  return {
    tab,
    setTab,
    cycle,
    setCycle,
    plans,
    lists,
    active,
    activeSubscription,
    shownSubscription,
    usage,
    history,
    paymentStatus: paymentStatus.data,
    busyId,
    anyBusy,
    portalBusy,
    cancelBusy,
    removingId,
    choosePlan,
    buyAddon,
    removeAddon,
    openPortal,
    cancelCurrent,
  };
}

export type BillingViewState = ReturnType<typeof useBillingView>;
