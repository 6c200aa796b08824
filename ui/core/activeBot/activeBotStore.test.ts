import { describe, expect, it } from 'vitest';
import { createActiveBotStore } from './activeBotStore';

const cite = (source: string, text: string) => ({ source, text });

describe('ActiveBotStore', () => {
  it('clears the conversation and citations when the agent changes, and the citations when the conversation does (not when the open one is chosen again)', () => {
    const store = createActiveBotStore();
    store.getState().setAgent('a');
    store.getState().setConversation('c1');
    store.getState().setLastCitations([cite('https://x.test', 'x')]);
    store.getState().setConversation('c1');
    expect(store.getState().lastCitations).toHaveLength(1);
    store.getState().setConversation('c2');
    expect(store.getState()).toMatchObject({ agentId: 'a', conversationId: 'c2', lastCitations: [] });
    store.getState().setLastCitations([cite('https://x.test', 'x')]);
    store.getState().setAgent('b');
    expect(store.getState()).toMatchObject({ agentId: 'b', conversationId: null, lastCitations: [] });
  });

  it('does not reopen a closed sources panel for the same citations, but does for new ones', () => {
    const store = createActiveBotStore();
    const first = [cite('https://a.test', 'alpha'), cite('s3://b/doc.pdf', 'beta')];
    store.getState().setLastCitations(first);
    store.getState().setSourcesPanelOpen(false);

    // Same sources and passages in new objects (extra fields do not count).
    store
      .getState()
      .setLastCitations([{ ...cite('https://a.test', 'alpha'), pageTitle: 'A' }, cite('s3://b/doc.pdf', 'beta')]);
    expect(store.getState().sourcesPanelOpen).toBe(false);
    expect(store.getState().lastCitations).toBe(first);

    // An empty list is stored but never opens the panel.
    store.getState().setLastCitations([]);
    expect(store.getState()).toMatchObject({ lastCitations: [], sourcesPanelOpen: false });

    // Same length, different passage at one position: a new answer.
    store.getState().setLastCitations(first);
    store.getState().setSourcesPanelOpen(false);
    store.getState().setLastCitations([cite('https://a.test', 'alpha'), cite('s3://b/doc.pdf', 'gamma')]);
    expect(store.getState().sourcesPanelOpen).toBe(true);
  });
});
