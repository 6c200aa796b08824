import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { pickCurrentBot } from '../../core/chatbots/currentBot';
import { useChatbotList } from '../../core/permissions/usePermissions';

/** The bot a record view works on: the active one when listed, else the first. */
export function useCurrentBot() {
  const agentId = useActiveBotStore((state) => state.agentId);
  const list = useChatbotList();
  return { bot: pickCurrentBot(list.data, agentId), loading: list.isPending };
}
