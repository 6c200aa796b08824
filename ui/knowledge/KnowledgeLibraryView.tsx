import { useContext, useRef, useState } from 'react';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import '../core/records/records.css';
import { DocumentsTab } from './DocumentsTab';
import { KnowledgeSlotsContext } from './knowledgeSlots';
import { tabAfterKey } from '../core/records/tabKeys';
import { KNOWLEDGE_TABS, type KnowledgeTab, libraryLine } from './knowledgeTabs';
import { LinksTab } from './LinksTab';
import { QnaTab } from './QnaTab';
import { TextTab } from './TextTab';
import { type KnowledgeDrafts, useKnowledgeDrafts } from './useKnowledgeDrafts';
import './knowledge.css';

function TabContent({ tab, chatbotId, drafts }: { tab: KnowledgeTab; chatbotId: string; drafts: KnowledgeDrafts }) {
  // The audio tab lives in a part of this folder, handed in by the app (knowledgeSlots.ts).
  const { AudioTab } = useContext(KnowledgeSlotsContext);
  switch (tab) {
    case 'documents':
      return <DocumentsTab chatbotId={chatbotId} />;
    case 'links':
      return <LinksTab chatbotId={chatbotId} drafts={drafts} />;
    case 'text':
      return <TextTab chatbotId={chatbotId} drafts={drafts} />;
    case 'qa':
      return <QnaTab chatbotId={chatbotId} drafts={drafts} />;
    case 'audio':
      return AudioTab === undefined ? null : <AudioTab chatbotId={chatbotId} />;
  }
}

export default function KnowledgeLibraryView() {
  const { chatbot, empty } = useCurrentChatbot();
  const [tab, setTab] = useState<KnowledgeTab>('documents');
  const drafts = useKnowledgeDrafts();
  const tabs = useRef(new Map<KnowledgeTab, HTMLButtonElement>());

  const moveTo = (next: KnowledgeTab) => {
    setTab(next);
    tabs.current.get(next)?.focus();
  };

  return (
    <div className="pv-records pv-kn">
      <header>
        <h1 className="pv-kn-title">Knowledge Library</h1>
        <p className="pv-muted">{libraryLine(chatbot?.name, tab)}</p>
      </header>

      <div className="pv-tabs" role="tablist" aria-label="Knowledge source type">
        {KNOWLEDGE_TABS.map((info) => (
          <button
            key={info.id}
            ref={(node) => {
              if (node === null) tabs.current.delete(info.id);
              else tabs.current.set(info.id, node);
            }}
            type="button"
            role="tab"
            id={`pv-kn-tab-${info.id}`}
            aria-controls="pv-kn-panel"
            aria-selected={tab === info.id}
            tabIndex={tab === info.id ? 0 : -1}
            className="pv-tab"
            onClick={() => {
              setTab(info.id);
            }}
            onKeyDown={(event) => {
              const next = tabAfterKey(KNOWLEDGE_TABS, tab, event.key);
              if (next === null) return;
              event.preventDefault();
              moveTo(next);
            }}
          >
            <span aria-hidden="true">{info.icon}</span> {info.label}
          </button>
        ))}
      </div>

      <div role="tabpanel" id="pv-kn-panel" aria-labelledby={`pv-kn-tab-${tab}`} className="pv-kn-panel">
        {empty ? (
          <p className="pv-muted">Create an agent first — then add its knowledge here.</p>
        ) : chatbot !== undefined ? (
          // Keyed by the bot so every tab's state starts afresh for another bot.
          <TabContent key={chatbot.id} tab={tab} chatbotId={chatbot.id} drafts={drafts} />
        ) : null}
      </div>
    </div>
  );
}
