import { Menu } from '@mantine/core';
import { IconPin, IconPinFilled } from '@tabler/icons-react';
import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import type { Chatbot } from '../../core/chatbots/chatbot';
import { botAvatarColor, botInitials } from '../../core/chatbots/avatar';
import { conversationPreview, emptyInboxText, type InboxFilter, relativeTime } from './inboxRules';
import { SearchField } from '../../core/records/SearchField';
import { firstNonBlank } from './text';
import { useInbox } from './useInbox';
import { QuickCreateChatbotDialog } from './QuickCreateChatbotDialog';

const FILTERS: { id: InboxFilter; label: string }[] = [
  { id: 'all', label: 'All' },
  { id: 'pinned', label: 'Pinned' },
  { id: 'shared', label: 'Shared' },
  { id: 'folder', label: 'Folder' },
];

interface Props {
  chatbots: Chatbot[] | undefined;
  loading: boolean;
  failed: boolean;
  current: Chatbot | undefined;
  canCreateChatbot: boolean;
}

function ChatbotAvatar({ chatbot, position }: { chatbot: Chatbot; position: number }) {
  return (
    // The initials only echo the name beside them: drawn by the stylesheet, they are not part of
    // the text a control is named by, so the switcher's name can start with what it shows.
    <span
      className="pv-bot-avatar pv-bot-avatar-drawn"
      style={{ background: botAvatarColor(Math.max(0, position)), color: '#fff' }}
      data-initials={botInitials(chatbot.name)}
      aria-hidden="true"
    />
  );
}

/** Owners' and administrators' conversation list with the chatbot switcher. */
export function ConversationInbox({ chatbots, loading, failed, current, canCreateChatbot }: Props) {
  const setAgent = useActiveBotStore((s) => s.setAgent);
  const conversationId = useActiveBotStore((s) => s.conversationId);
  const setConversation = useActiveBotStore((s) => s.setConversation);
  const inbox = useInbox(current?.id);
  const [creating, setCreating] = useState(false);
  const currentPosition = current && chatbots ? chatbots.findIndex((b) => b.id === current.id) : -1;

  return (
    <nav className="pv-inbox" aria-label="Chatbots and conversations">
      <div className="pv-inbox-head">
        <span className="pv-section-title">CHATBOTS</span>
        {canCreateChatbot && (
          <button
            type="button"
            className="pv-link"
            onClick={() => {
              setCreating(true);
            }}
          >
            + New chatbot
          </button>
        )}
      </div>
      {loading ? (
        <div className="pv-chat-muted">Loading agents…</div>
      ) : failed ? (
        <div className="pv-chat-muted">Could not load agents</div>
      ) : (
        current && (
          <Menu position="bottom-start" width="target">
            <Menu.Target>
              {/* Named by what it shows first, so speech and sight agree. */}
              <button
                type="button"
                className="pv-switcher"
                aria-label={`${current.name} ${firstNonBlank(current.description, 'Knowledge agent')} — switch chatbot`}
              >
                <ChatbotAvatar chatbot={current} position={currentPosition} />
                <span className="pv-switcher-text">
                  <span className="pv-switcher-name">{current.name}</span>{' '}
                  <span className="pv-chat-muted">{firstNonBlank(current.description, 'Knowledge agent')}</span>
                </span>
                <span className="pv-dot" aria-hidden="true">
                  ●
                </span>
                <span aria-hidden="true">▾</span>
              </button>
            </Menu.Target>
            <Menu.Dropdown>
              {(chatbots ?? []).map((chatbot, i) => (
                <Menu.Item
                  key={chatbot.id}
                  leftSection={<ChatbotAvatar chatbot={chatbot} position={i} />}
                  onClick={() => {
                    setAgent(chatbot.id);
                  }}
                >
                  {chatbot.id === current.id ? <b>{chatbot.name}</b> : chatbot.name}
                </Menu.Item>
              ))}
            </Menu.Dropdown>
          </Menu>
        )
      )}

      <div className="pv-inbox-head">
        <span className="pv-section-title">INBOX</span>
        <button
          type="button"
          className="pv-link"
          onClick={() => {
            setConversation(null);
          }}
        >
          + New chat
        </button>
      </div>
      <SearchField label="Search conversations" value={inbox.search} onChange={inbox.setSearch} />
      <div className="pv-filter-chips" role="group" aria-label="Filter conversations">
        {FILTERS.map((f) => (
          <button
            key={f.id}
            type="button"
            className="pv-filter-chip"
            aria-pressed={inbox.filter === f.id}
            onClick={() => {
              inbox.setFilter(f.id);
              if (f.id !== 'folder') inbox.setFolderId(null);
            }}
          >
            {f.label}
          </button>
        ))}
      </div>
      {inbox.filter === 'folder' && (
        <div className="pv-filter-chips" role="group" aria-label="Folders">
          <button
            type="button"
            className="pv-filter-chip"
            aria-pressed={inbox.folderId === null}
            onClick={() => {
              inbox.setFolderId(null);
            }}
          >
            All folders
          </button>
          {inbox.folders.map((folder) => (
            <button
              key={folder.id}
              type="button"
              className="pv-filter-chip"
              aria-pressed={inbox.folderId === folder.id}
              onClick={() => {
                inbox.setFolderId(folder.id);
              }}
            >
              {folder.name}
            </button>
          ))}
          <button
            type="button"
            className="pv-filter-chip"
            title="Create folder"
            onClick={() => {
              const name = window.prompt('New folder name');
              if (name !== null && name.trim() !== '') void inbox.addFolder(name);
            }}
          >
            + New folder
          </button>
        </div>
      )}

      <ul className="pv-rows">
        {inbox.rows.map((c) => {
          const preview = conversationPreview(c);
          const active = c.id === conversationId;
          return (
            <li
              key={c.id}
              className={`pv-inbox-row${active ? ' pv-row-active' : ''}${c.isPinned ? ' pv-row-pinned' : ''}${c.folderId ? ' pv-row-foldered' : ''}`}
            >
              <button
                type="button"
                className="pv-row-main"
                aria-current={active ? 'true' : undefined}
                onClick={() => {
                  setConversation(c.id);
                }}
              >
                <span className="pv-row-title">{firstNonBlank(c.title, preview, 'New conversation')}</span>
                <span className="pv-row-sub">
                  <span className="pv-row-preview">{preview}</span>
                  <span className="pv-row-time">{relativeTime(c.updatedAt ?? c.createdAt)}</span>
                </span>
              </button>
              {inbox.folders.length > 0 && (
                <select
                  className="pv-row-folder"
                  title="Move to folder"
                  aria-label="Move to folder"
                  value={c.folderId ?? ''}
                  onChange={(e) => {
                    void inbox.move(c.id, e.target.value === '' ? null : e.target.value);
                  }}
                >
                  <option value="">📁 None</option>
                  {inbox.folders.map((f) => (
                    <option key={f.id} value={f.id}>
                      {f.name}
                    </option>
                  ))}
                </select>
              )}
              <button
                type="button"
                className="pv-row-pin"
                title={c.isPinned ? 'Unpin' : 'Pin'}
                aria-label={c.isPinned ? 'Unpin conversation' : 'Pin conversation'}
                onClick={() => {
                  inbox.togglePin(c.id);
                }}
              >
                {c.isPinned ? (
                  <IconPinFilled size={16} aria-hidden="true" />
                ) : (
                  <IconPin size={16} stroke={1.75} aria-hidden="true" />
                )}
              </button>
            </li>
          );
        })}
      </ul>
      {current && inbox.conversations.isSuccess && inbox.rows.length === 0 && (
        <div className="pv-chat-muted pv-empty-rows">{emptyInboxText(inbox.filter, inbox.searching)}</div>
      )}
      <QuickCreateChatbotDialog
        opened={creating}
        onClose={() => {
          setCreating(false);
        }}
        onCreated={(id) => {
          setCreating(false);
          if (id !== undefined) setAgent(id);
        }}
      />
    </nav>
  );
}
