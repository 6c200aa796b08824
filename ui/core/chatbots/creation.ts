import { type FeatureUsageMap, isUnlimitedEntry } from '../featureUsage/featureUsage';

/** The pool of message credits and what each bot holds of it. */
export interface MessageAllocation {
  isUnlimited?: boolean;
  /** -1 also means unlimited. */
  totalCredits?: number;
  /** The unallocated pool; negative counts as 0. */
  availableCredits?: number;
  bots?: { id: string; used?: number; limit?: number }[];
}

export interface Pool {
  unlimited: boolean;
  available: number;
}

export function poolOf(allocation: MessageAllocation | undefined): Pool {
  return {
    unlimited: allocation?.isUnlimited === true || allocation?.totalCredits === -1,
    available: Math.max(0, allocation?.availableCredits ?? 0),
  };
}

/** Whether the plan has room for another chatbot; a missing or unlimited entry leaves room. */
export function canAddChatbot(features: FeatureUsageMap | undefined): boolean {
  const entry = features?.get('chatBot');
  if (!entry || isUnlimitedEntry(entry)) return true;
  return entry.limit - entry.used > 0;
}

/** Private chatbots that may still be made; -1 for no cap. */
export function privateSlotsLeft(features: FeatureUsageMap | undefined): number {
  const entry = features?.get('privateChatbots');
  if (!entry || isUnlimitedEntry(entry)) return -1;
  return Math.max(0, entry.limit - entry.used);
}

/** The create dialog's chat-limit field: whole digits only, empty while nothing is typed. */
export function parseWholeNumber(text: string): number | null {
  const trimmed = text.trim();
  return /^\d+$/.test(trimmed) ? Number(trimmed) : null;
}

export function canSubmitNewChatbot(input: { name: string; limit: number | null; pool: Pool; busy: boolean }): boolean {
  const { name, limit, pool, busy } = input;
  if (busy || name.trim() === '' || limit === null || limit <= 0) return false;
  if (pool.unlimited) return true;
  return pool.available > 0 && limit <= pool.available;
}
