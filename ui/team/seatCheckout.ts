import { ApiError } from '../core/api/ApiError';
import { billingReturnAddresses } from '../core/billing/returnAddresses';
import { openExternalUrl } from '../core/links/openExternalUrl';
import type { Subscription } from '../core/billing/plans';
import { createSeatCheckout } from './api';
import type { SeatAddon } from './teamRules';

/** Refusals that name what the user can do about them. */
class CheckoutRefusal extends Error {}

export const SEAT_ADDON_SLUG = 'team-seats';

export function seatAddonOf(plans: readonly SeatAddon[] | undefined): SeatAddon | undefined {
  return plans?.find((plan) => plan.slug === SEAT_ADDON_SLUG);
}

/** Opens the payment page for `quantity` seats; throws what the dialog shows. */
export async function openSeatCheckout(
  addon: SeatAddon | undefined,
  subscription: Pick<Subscription, 'stripeCustomerId'> | null | undefined,
  quantity: number,
): Promise<void> {
  if (addon === undefined) throw new CheckoutRefusal('The team-seats add-on is not available on this account.');
  const customerId = subscription?.stripeCustomerId;
  if (!customerId) throw new CheckoutRefusal('No billing customer found — open Plans & Billing first.');
  const { successUrl, cancelUrl } = await billingReturnAddresses('/staff');
  const answer = await createSeatCheckout({
    customerId,
    addonPlanId: addon.id,
    stripePriceId: addon.stripePriceId ?? addon.priceId ?? '',
    quantity,
    successUrl,
    cancelUrl,
  });
  if (!openExternalUrl(answer.data.sessionUrl ?? '')) {
    throw new CheckoutRefusal('Could not open the checkout page in your browser.');
  }
}

export function checkoutFailureText(failure: unknown): string {
  if (failure instanceof CheckoutRefusal || failure instanceof ApiError)
    return failure.message || 'Could not start checkout';
  return 'Could not start checkout';
}
