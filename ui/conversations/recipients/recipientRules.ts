import type { Recipient } from './api';

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The address as it is stored: trimmed and lower-cased. */
export function normaliseAddress(text: string): string {
  return text.trim().toLowerCase();
}

/**
 * Adds a typed address to the listed ones. Answers the new list, or the error
 * line for an address that does not look like one; an address already listed
 * leaves the list as it is.
 */
export function addAddress(listed: readonly string[], typed: string): { list: string[] } | { error: string } {
  const address = normaliseAddress(typed);
  if (!ADDRESS.test(address)) return { error: `"${address}" is not a valid email address` };
  return { list: listed.includes(address) ? [...listed] : [...listed, address] };
}

/** What saving does: the stored entries whose address is gone are removed first, then the whole list is stored. */
export function recipientChanges(stored: readonly Recipient[], listed: readonly string[]) {
  return {
    removeIds: stored.filter((entry) => !listed.includes(normaliseAddress(entry.email))).map((entry) => entry.id),
    emails: [...listed],
  };
}
