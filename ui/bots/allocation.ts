import type { MessageAllocation, Pool } from '../core/chatbots/creation';
import { formatThousands } from '../core/format/numbers';

/** A bot's share; one without an entry has used and been given nothing. */
export function chatbotAllocation(allocation: MessageAllocation | undefined, chatbotId: string) {
  const entry = allocation?.bots?.find((chatbot) => chatbot.id === chatbotId);
  return { present: entry !== undefined, used: entry?.used ?? 0, limit: entry?.limit ?? 0 };
}

/** The allowed range of a bot's allocation: at least what it used, at most its share plus the free pool. */
export function allocationRange(pool: Pool, used: number, limit: number): { min: number; max: number | null } {
  return { min: used, max: pool.unlimited ? null : limit + pool.available };
}

/** The first rule the typed allocation breaks, or null when it may be saved. */
export function allocationError(value: number | null, range: { min: number; max: number | null }): string | null {
  if (value === null) return 'Allocation is required';
  if (value < range.min) return `Allocation cannot be below messages already used (${formatThousands(range.min)})`;
  if (range.max !== null && value > range.max) {
    return `Allocation cannot exceed available credits (maximum: ${formatThousands(range.max)})`;
  }
  return null;
}
