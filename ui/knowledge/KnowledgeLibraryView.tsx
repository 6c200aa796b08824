import { useContext, useState } from 'react';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import '../core/records/records.css';
import { DocumentsTab } from './DocumentsTab';
import { KnowledgeSlotsContext } from './knowledgeSlots';
import { ViewTabs, viewTabPanelProps } from '../core/records/ViewTabs';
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

  return (
    <div className="pv-records pv-kn">
      <header>
        <h1 className="pv-kn-title">Knowledge Library</h1>
        <p className="pv-muted">{libraryLine(chatbot?.name, tab)}</p>
      </header>

      <ViewTabs tabs={KNOWLEDGE_TABS} value={tab} onChange={setTab} label="Knowledge source type" idPrefix="pv-kn" />

      <div {...viewTabPanelProps('pv-kn', tab)} className="pv-kn-panel">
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
