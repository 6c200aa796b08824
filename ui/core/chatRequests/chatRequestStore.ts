import { create } from 'zustand';

/**
 * Something asked of the chat view from elsewhere (the quick palette, the
 * new-conversation shortcut): a new chat, or a new chat that starts with a
 * question to a given bot. The chat view takes it once and clears it.
 */
export type ChatRequest = { kind: 'newChat' } | { kind: 'ask'; chatbotId: string; question: string };

export type PostedChatRequest = ChatRequest & { id: number };

interface ChatRequestState {
  request: PostedChatRequest | null;
  post: (request: ChatRequest) => void;
  /** Clears the request if it is still the one with this id. */
  take: (id: number) => void;
}

let nextId = 1;

export const useChatRequestStore = create<ChatRequestState>()((set, get) => ({
  request: null,
  post: (request) => {
    set({ request: { ...request, id: nextId++ } });
  },
  take: (id) => {
    if (get().request?.id === id) set({ request: null });
  },
}));
