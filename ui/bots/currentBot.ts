import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import type { Chatbot } from '../core/chatbots/chatbot';
import { pickCurrentBot } from '../core/chatbots/currentBot';
import { useChatbotList } from '../core/permissions/usePermissions';

export { pickCurrentBot } from '../core/chatbots/currentBot';

/** What a line shows when the account has no bot yet (per-bot configuration views). */
export const NO_BOT_TEXT = 'Create an agent from the chat sidebar first.';

/**
 * The bot a per-bot view works on: the active bot when it is listed, else the
 * first listed one. `empty` is true once the list has loaded with no bots.
 */
export function useCurrentBot(): {
  bot: Chatbot | undefined;
  bots: Chatbot[];
  loading: boolean;
  empty: boolean;
} {
  const agentId = useActiveBotStore((state) => state.agentId);
  const list = useChatbotList();
  const bots = list.data ?? [];
  return {
    bot: pickCurrentBot(bots, agentId),
    bots,
    loading: list.isPending,
    empty: list.isSuccess && bots.length === 0,
  };
}
