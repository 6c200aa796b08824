import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import type { Chatbot } from '../../core/chatbots/chatbot';
import { filterThreads, threadTitle } from './inboxRules';
import { SearchField } from '../../core/records/SearchField';
import { useDebouncedValue } from '../../core/records/useTimedFlag';
import { SEARCH_DELAY_MS, useConversationList } from './useInbox';
// The bot picker wears the search box's look.
import '../../core/records/fieldBox.css';

interface Props {
  chatbots: Chatbot[] | undefined;
  loading: boolean;
  current: Chatbot | undefined;
}

/** A team member's plain list of threads with one chatbot. */
export function ThreadList({ chatbots, loading, current }: Props) {
  const setAgent = useActiveBotStore((s) => s.setAgent);
  const conversationId = useActiveBotStore((s) => s.conversationId);
  const setConversation = useActiveBotStore((s) => s.setConversation);
  const [search, setSearch] = useState('');
  const settled = useDebouncedValue(search, SEARCH_DELAY_MS);
  const threads = useConversationList(current?.id);
  const rows = filterThreads(threads.data ?? [], settled);
  const needle = settled.trim();

  return (
    <nav className="pv-threads" aria-label="Chatbot threads">
      <div className="pv-inbox-head">
        <span className="pv-section-title">Your chatbots</span>
        <span className="pv-chat-muted">{chatbots?.length ?? 0}</span>
      </div>
      <select
        className="pv-search"
        aria-label="Select a chatbot"
        value={current?.id ?? ''}
        onChange={(e) => {
          if (e.target.value !== '') setAgent(e.target.value);
        }}
      >
        {current === undefined && <option value="">{loading ? 'Loading chatbots…' : 'Select a chatbot'}</option>}
        {(chatbots ?? []).map((chatbot) => (
          <option key={chatbot.id} value={chatbot.id}>
            {chatbot.name}
          </option>
        ))}
      </select>
      <div className="pv-thread-search">
        <SearchField label="Search threads" value={search} onChange={setSearch} />
        <button
          type="button"
          className="pv-tool"
          title="New thread"
          aria-label="New thread"
          onClick={() => {
            setConversation(null);
          }}
        >
          ＋
        </button>
      </div>
      <ul className="pv-rows">
        {threads.isLoading &&
          [0, 1, 2, 3].map((i) => <li key={i} className="pv-inbox-row pv-row-placeholder" aria-hidden="true" />)}
        {conversationId === null && (
          <li className="pv-inbox-row pv-row-active">
            <i className="pv-row-main">*New Thread</i>
          </li>
        )}
        {rows.map((c) => (
          <li key={c.id} className={`pv-inbox-row${c.id === conversationId ? ' pv-row-active' : ''}`}>
            <button
              type="button"
              className="pv-row-main"
              title={threadTitle(c)}
              aria-current={c.id === conversationId ? 'true' : undefined}
              onClick={() => {
                setConversation(c.id);
              }}
            >
              {c.isPinned ? '📌 ' : ''}
              {threadTitle(c)}
            </button>
          </li>
        ))}
      </ul>
      {threads.isSuccess && rows.length === 0 && (
        <div className="pv-chat-muted pv-empty-rows">
          {needle !== '' ? `No threads match “${needle}”.` : 'No threads yet.'}
        </div>
      )}
      <button
        type="button"
        className="pv-btn"
        onClick={() => {
          setConversation(null);
        }}
      >
        New Thread
      </button>
    </nav>
  );
}
