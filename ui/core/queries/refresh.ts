import type { QueryClient, QueryKey } from '@tanstack/react-query';

/** Moments after which cached answers of several folders may be out of date. */
export type RefreshOccasion = 'billingReturn' | 'chatbotSwitch' | 'chatbotCreated' | 'chatReply';

const registered: Record<RefreshOccasion, QueryKey[]> = {
  billingReturn: [],
  chatbotSwitch: [],
  chatbotCreated: [],
  chatReply: [],
};

function sameKey(a: QueryKey, b: QueryKey): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * Says which of a folder's queries an occasion can change, as prefix keys from
 * the folder's own key factory; each folder calls it in its api.ts, so core
 * keeps no list of other folders' keys. A folder whose module was never loaded
 * has nothing cached to refresh.
 */
export function refreshOn(occasion: RefreshOccasion, ...keys: QueryKey[]): void {
  const list = registered[occasion];
  for (const key of keys) if (!list.some((known) => sameKey(known, key))) list.push(key);
}

/**
 * Reloads every query registered for the occasion (each key as a prefix);
 * settles once the active ones have been fetched again.
 */
export async function refreshFor(client: QueryClient, occasion: RefreshOccasion): Promise<void> {
  await Promise.all(registered[occasion].map((queryKey) => client.invalidateQueries({ queryKey })));
}

/** The prefix keys registered so far, in registration order. */
export function registeredFor(occasion: RefreshOccasion): readonly QueryKey[] {
  return [...registered[occasion]];
}
