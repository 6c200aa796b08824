import type { ApiClient, Envelope } from '../api/ApiClient';

/**
 * The chatbot a conversation belongs to, from its record; undefined when the
 * record names none. The chat view's own api.ts loads the whole conversation.
 */
export async function fetchConversationChatbotId(
  client: ApiClient,
  conversationId: string,
): Promise<string | undefined> {
  const answer = await client.get<Envelope<{ chatbotId?: unknown }>>(
    `/conversations/${encodeURIComponent(conversationId)}`,
  );
  const chatbotId = answer.data.chatbotId;
  return typeof chatbotId === 'string' && chatbotId !== '' ? chatbotId : undefined;
}
