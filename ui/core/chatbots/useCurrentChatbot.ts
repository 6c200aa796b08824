import { useActiveBotStore } from '../activeBot/activeBotStore';
import { useChatbotList } from '../permissions/usePermissions';
import type { Chatbot } from './chatbot';
import { pickCurrentChatbot } from './currentBot';

/**
 * The bot a per-bot view works on: the active bot when it is listed, else the
 * first listed one. `empty` is true once the list has loaded with no bots.
 */
export function useCurrentChatbot(): {
  chatbot: Chatbot | undefined;
  chatbots: Chatbot[];
  loading: boolean;
  empty: boolean;
} {
  const agentId = useActiveBotStore((state) => state.agentId);
  const list = useChatbotList();
  const chatbots = list.data ?? [];
  return {
    chatbot: pickCurrentChatbot(chatbots, agentId),
    chatbots,
    loading: list.isPending,
    empty: list.isSuccess && chatbots.length === 0,
  };
}
