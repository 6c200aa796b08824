import { useEffect, useRef } from 'react';
import { api, type ApiClient } from '../api/ApiClient';
import { deepLinks, isDesktopShell, listen } from '../desktop';
import { fetchConversationChatbotId } from './api';
import { DEEP_LINK_CONVERSATION_EVENT, isConversationId } from './conversationLink';

export interface ConversationTarget {
  chatbotId: string;
  conversationId: string;
}

/**
 * Listens for conversation deep links while mounted (inside the shell only).
 * For each link it loads the conversation and, when the record names its
 * chatbot, asks `openConversation` to select that bot and conversation and
 * show the chat view. A failed load or a record without a chatbot does nothing.
 * Once listening, it tells the host, which then delivers a link that started
 * the program.
 */
export function useDeepLinkConversation(
  openConversation: (target: ConversationTarget) => void,
  client: ApiClient = api,
  inShell: boolean = isDesktopShell,
): void {
  const open = useRef(openConversation);
  useEffect(() => {
    open.current = openConversation;
  }, [openConversation]);

  useEffect(() => {
    if (!inShell) return undefined;
    let mounted = true;
    // Lookups run at once, but links are applied in the order they arrived:
    // the last link the user clicked is the one left open, however the
    // lookups' answers overtake each other.
    let applied: Promise<void> = Promise.resolve();
    const unlisten = listen(DEEP_LINK_CONVERSATION_EVENT, (payload) => {
      if (!isConversationId(payload)) return;
      const lookup = fetchConversationChatbotId(client, payload).catch(() => undefined);
      applied = applied.then(async () => {
        const chatbotId = await lookup;
        if (mounted && chatbotId) open.current({ chatbotId, conversationId: payload });
      });
    });
    void deepLinks.listening().catch(() => undefined);
    return () => {
      mounted = false;
      unlisten();
    };
  }, [client, inShell]);
}
