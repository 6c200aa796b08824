import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect } from 'react';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { useBillingReturn } from '../billing/useBillingReturn';
import { type ConversationTarget, useDeepLinkConversation } from '../deeplinks/useDeepLinkConversation';
import type { ViewId } from '../permissions/views';
import { refreshFor } from '../queries/refresh';
import { showToast } from '../toast/toastStore';

/**
 * The host's events the signed-in frame answers: a conversation link opens that
 * conversation of its bot in the chat view; a payment return reloads billing
 * data and says how the checkout ended; another current bot refreshes what the
 * folders registered for a bot switch.
 */
export function FrameListeners({ navigate }: { navigate: (view: ViewId) => void }) {
  const openConversation = useCallback(
    ({ chatbotId, conversationId }: ConversationTarget) => {
      const store = useActiveBotStore.getState();
      // setAgent starts a new chat, so the conversation is chosen after it.
      store.setAgent(chatbotId);
      store.setConversation(conversationId);
      navigate('chat');
    },
    [navigate],
  );
  useDeepLinkConversation(openConversation);
  useBillingReturn(showToast);
  const client = useQueryClient();
  useEffect(
    () =>
      useActiveBotStore.subscribe((state, previous) => {
        if (state.agentId !== previous.agentId) void refreshFor(client, 'chatbotSwitch');
      }),
    [client],
  );
  return null;
}
