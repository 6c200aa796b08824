export type KnowledgeTab = 'documents' | 'links' | 'text' | 'qa' | 'audio';

export interface KnowledgeTabInfo {
  id: KnowledgeTab;
  label: string;
  icon: string;
  hint: string;
}

export const KNOWLEDGE_TABS: readonly KnowledgeTabInfo[] = [
  { id: 'documents', label: 'Documents', icon: '📄', hint: 'Upload files and review processing' },
  { id: 'links', label: 'Links', icon: '🔗', hint: 'Crawl websites and train pages' },
  { id: 'text', label: 'Text', icon: '📝', hint: 'Paste internal knowledge quickly' },
  { id: 'qa', label: 'Q&A', icon: '💬', hint: 'Teach exact answers' },
  { id: 'audio', label: 'Audio', icon: '🎙️', hint: 'Transcribe and train recordings' },
];

const TAB_INFO = Object.fromEntries(KNOWLEDGE_TABS.map((tab) => [tab.id, tab])) as Record<
  KnowledgeTab,
  KnowledgeTabInfo
>;

/** The line under the heading: the bot and what the open tab is for. */
export function libraryLine(botName: string | undefined, tab: KnowledgeTab): string {
  if (botName === undefined) return 'Everything your agents can cite.';
  return `Training sources for ${botName} — ${TAB_INFO[tab].hint.toLowerCase()}.`;
}
