import { create } from 'zustand';
import { type Citation, sameCitations } from './citation';

export interface ActiveBotState {
  /** The chatbot the views work on; null until one is chosen. */
  agentId: string | null;
  /** The conversation open in the chat workspace; null means a new chat. */
  conversationId: string | null;
  /** Citations of the latest assistant answer, shown in the sources panel. */
  lastCitations: Citation[];
  sourcesPanelOpen: boolean;
  setAgent: (agentId: string | null) => void;
  setConversation: (conversationId: string | null) => void;
  /**
   * Re-sending the citations already held changes nothing, so a sources panel
   * the user closed stays closed; new non-empty citations open it.
   */
  setLastCitations: (citations: Citation[]) => void;
  setSourcesPanelOpen: (open: boolean) => void;
}

export function createActiveBotStore() {
  return create<ActiveBotState>()((set, get) => ({
    agentId: null,
    conversationId: null,
    lastCitations: [],
    sourcesPanelOpen: true,
    setAgent: (agentId) => {
      set({ agentId, conversationId: null, lastCitations: [] });
    },
    setConversation: (conversationId) => {
      // Choosing the open conversation again keeps its citations: nothing would load them back.
      if (conversationId === get().conversationId) return;
      set({ conversationId, lastCitations: [] });
    },
    setLastCitations: (citations) => {
      if (sameCitations(get().lastCitations, citations)) return;
      set(citations.length > 0 ? { lastCitations: citations, sourcesPanelOpen: true } : { lastCitations: citations });
    },
    setSourcesPanelOpen: (open) => {
      set({ sourcesPanelOpen: open });
    },
  }));
}

/** The one shared store; it survives view switches and sign-out. */
export const useActiveBotStore = createActiveBotStore();
