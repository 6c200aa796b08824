import type { QueryClient } from '@tanstack/react-query';

/**
 * Every query a payment can change. Each is a prefix key: invalidating it
 * reloads every cached query whose key begins with it. The owning views define
 * the full keys in their own api.ts files.
 */
export const BILLING_RELATED_KEYS: readonly (readonly [string])[] = [
  ['active-subscription'],
  ['subscription-display'],
  ['billing'],
  ['plans'],
  ['payment-status'],
  ['user-analytics'],
  ['feature-usage'],
  ['message-allocations'],
  ['chatbots'],
  ['chat-doc-limits'],
  ['ai-models-for-me'],
  ['seats'],
  ['team-can-add'],
  ['team'],
];

/** Later reloads after a return, while the backend catches up with the payment. */
export const BILLING_RELOAD_DELAYS_MS = [4000, 10000, 20000] as const;

export function invalidateBillingQueries(client: QueryClient): void {
  for (const queryKey of BILLING_RELATED_KEYS) void client.invalidateQueries({ queryKey });
}
