/** A citation as the backend sends it with an answer. */
export interface Citation {
  source: string;
  pageTitle?: string;
  text?: string;
  pageStart?: number;
  pageEnd?: number;
}

/** A stored message as the conversation answers carry it. */
export interface Message {
  id: string;
  content: string;
  isFromUser?: boolean;
  role?: string;
  citations?: Citation[];
  metadata?: Record<string, unknown> | string | null;
  createdAt: string;
}

export interface Conversation {
  id: string;
  chatbotId: string;
  title?: string;
  messages: Message[];
  isPinned: boolean;
  pinned?: boolean;
  isShared?: boolean;
  shareToken?: string | null;
  folderId?: string | null;
  createdAt: string;
  updatedAt?: string;
  country?: string;
  detectedLanguage?: string;
  translationLanguage?: string;
  translationStatus?: string;
  chatbot?: { aiModel?: { name?: string } };
  aiModel?: { name?: string };
}

/** What the chat panel holds and draws. `id` is absent for messages made locally. */
export interface ChatMessage {
  id?: string;
  role: 'user' | 'assistant';
  content: string;
  citations?: Citation[];
  createdAt: string;
}

/** The last event of a reply: the citations of the answer and its stored message. */
export interface FinalEvent {
  citations: Citation[];
  messageId?: string;
}
