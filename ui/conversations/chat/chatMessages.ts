import type { Citation as StoreCitation } from '../../core/activeBot/citation';
import type { ChatMessage, Citation, Conversation, Message } from '../types';

function metadataCitations(metadata: Message['metadata']): Citation[] | undefined {
  if (typeof metadata !== 'object' || metadata === null) return undefined;
  return Array.isArray(metadata.citations) ? (metadata.citations as Citation[]) : undefined;
}

export function isUserMessage(message: Pick<Message, 'isFromUser' | 'role'>): boolean {
  if (typeof message.isFromUser === 'boolean') return message.isFromUser;
  return typeof message.role === 'string' && message.role.toLowerCase() === 'user';
}

export function toChatMessage(message: Message): ChatMessage {
  const citations = message.citations ?? metadataCitations(message.metadata);
  return {
    id: message.id,
    role: isUserMessage(message) ? 'user' : 'assistant',
    content: message.content,
    ...(citations ? { citations } : {}),
    createdAt: message.createdAt,
  };
}

/** Older answers carry `pinned`; the UI reads `isPinned`. */
export function withPinnedFlag<T extends { isPinned?: boolean; pinned?: boolean }>(
  record: T,
): T & { isPinned: boolean } {
  return { ...record, isPinned: record.isPinned ?? record.pinned ?? false };
}

export function normaliseConversation(raw: Conversation): Conversation {
  return withPinnedFlag({ ...raw, messages: Array.isArray(raw.messages) ? raw.messages : [] });
}

/** The citations of the last assistant message, or none. */
export function lastAnswerCitations(messages: readonly ChatMessage[]): Citation[] {
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i];
    if (message?.role === 'assistant') return message.citations ?? [];
  }
  return [];
}

/**
 * Merges a freshly loaded transcript into what the panel shows. A stored
 * message with no text yet (the server may store an answer after it has
 * streamed it) keeps the text, and then the citations, that the panel holds.
 */
export function mergeLoadedMessages(loaded: readonly Message[], shown: readonly ChatMessage[]): ChatMessage[] {
  return loaded.map((message, index) => {
    const converted = toChatMessage(message);
    const match = shown.find((m) => m.id !== undefined && m.id === message.id) ?? shown[index];
    if (converted.content.trim() !== '' || !match || match.content.trim() === '') return converted;
    const citations = message.citations ?? metadataCitations(message.metadata) ?? match.citations;
    return { ...converted, content: match.content, ...(citations ? { citations } : {}) };
  });
}

export type SyncDecision =
  | { kind: 'reset' }
  | { kind: 'wait' }
  | { kind: 'loading' }
  | { kind: 'keep'; pinned: boolean }
  | { kind: 'take'; messages: ChatMessage[]; pinned: boolean };

/**
 * What the panel does when the active conversation, its loaded copy or the
 * streaming flag changes. `shownConversationId` is the conversation the shown
 * messages belong to: another conversation's messages are never kept, merged
 * or left on screen while the active one loads. A copy loaded just after a
 * reply, before the server stored the reply, has fewer messages than the
 * panel: the panel keeps its own.
 */
export function syncWithStored(input: {
  conversationId: string | null;
  loaded: Conversation | undefined;
  streaming: boolean;
  lastSentConversationId: string | null;
  shown: readonly ChatMessage[];
  shownConversationId: string | null;
}): SyncDecision {
  const { conversationId, loaded, streaming, lastSentConversationId, shown, shownConversationId } = input;
  if (conversationId === null) return { kind: 'reset' };
  if (streaming) return { kind: 'wait' };
  const shownHere = shownConversationId === conversationId;
  if (loaded?.id !== conversationId) return shownHere ? { kind: 'wait' } : { kind: 'loading' };
  const pinned = loaded.isPinned;
  const ours = shownHere ? shown : [];
  if (loaded.id === lastSentConversationId && loaded.messages.length < ours.length) return { kind: 'keep', pinned };
  return { kind: 'take', messages: mergeLoadedMessages(loaded.messages, ours), pinned };
}

/** Citations as the shared store keeps them (the quoted passage always present). */
export function asStoreCitations(citations: readonly Citation[]): StoreCitation[] {
  return citations.map((c) => ({ ...c, text: c.text ?? '' }));
}
