import { useRef, useState } from 'react';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import '../core/records/records.css';
import { DocumentsTab } from './DocumentsTab';
import { KNOWLEDGE_TABS, type KnowledgeTab, libraryLine, tabForKey } from './knowledgeTabs';
import './knowledge.css';

/** Stands in for tabs whose content has not been built yet. */
function NotYetBuilt({ text }: { text: string }) {
  return <p className="pv-muted">{text}</p>;
}

function TabContent({ tab, chatbotId }: { tab: KnowledgeTab; chatbotId: string }) {
  switch (tab) {
    case 'documents':
      return <DocumentsTab chatbotId={chatbotId} />;
    case 'audio':
      return <NotYetBuilt text="Audio transcription is coming to this view." />;
    default:
      return <NotYetBuilt text="This source type is coming to this view." />;
  }
}

export default function KnowledgeLibraryView() {
  const { chatbot, empty } = useCurrentChatbot();
  const [tab, setTab] = useState<KnowledgeTab>('documents');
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

      <div className="pv-kn-tabs" role="tablist" aria-label="Knowledge source type">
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
            className="pv-kn-tab"
            onClick={() => {
              setTab(info.id);
            }}
            onKeyDown={(event) => {
              const next = tabForKey(tab, event.key);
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
          <TabContent key={chatbot.id} tab={tab} chatbotId={chatbot.id} />
        ) : null}
      </div>
    </div>
  );
}
