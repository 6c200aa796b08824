/**
 * The bot a per-bot view works on: the listed one whose `id` is the active
 * bot, else the first listed (none for an empty list).
 */
export function pickCurrentChatbot<T extends { id: string }>(
  list: readonly T[] | undefined,
  agentId: string | null,
): T | undefined {
  if (!list) return undefined;
  return (agentId === null ? undefined : list.find((chatbot) => chatbot.id === agentId)) ?? list[0];
}
