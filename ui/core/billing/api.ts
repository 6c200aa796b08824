import type { QueryClient } from '@tanstack/react-query';
import { refreshFor } from '../queries/refresh';

/** Later reloads after a return, while the backend catches up with the payment. */
export const BILLING_RELOAD_DELAYS_MS = [4000, 10000, 20000] as const;

/**
 * Reloads every query a payment can change: each folder registers its own with
 * `refreshOn('billingReturn', …)` in its api.ts.
 */
export function invalidateBillingQueries(client: QueryClient): void {
  void refreshFor(client, 'billingReturn');
}
