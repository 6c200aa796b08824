import { useActiveBotStore } from '../activeBot/activeBotStore';
import { useChatbotList } from '../permissions/usePermissions';
import type { Chatbot } from './chatbot';
import { pickCurrentBot } from './currentBot';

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
