import { Tooltip } from '@mantine/core';
import type { Chatbot } from '../core/chatbots/chatbot';
import { botAvatarColor, botInitials } from '../core/chatbots/avatar';
import { formatThousands } from '../core/format/numbers';
import { clampedPercent } from './format';

interface ChatbotCardProps {
  chatbot: Chatbot;
  position: number;
  /** The bot's share of the pool; undefined when the allocation has no entry for it. */
  messages: { used: number; limit: number } | undefined;
  onOpen: (chatbot: Chatbot) => void;
  onEditLimit: (chatbot: Chatbot) => void;
}

/** One bot of the list; opening it makes it the active bot. */
export function ChatbotCard({ chatbot, position, messages, onOpen, onEditLimit }: ChatbotCardProps) {
  // The name is the card's one open button; its hit area stretches over the whole card
  // (CSS), so a click anywhere or Enter/Space on it opens the bot, and the edit button
  // beside it is not nested inside another control.
  return (
    <div className="pv-botcard">
      <div className="pv-botcard-head">
        <span className="pv-botcard-avatar" style={{ background: botAvatarColor(position) }} aria-hidden="true">
          {botInitials(chatbot.name)}
        </span>
        <div className="pv-botcard-title">
          <button
            type="button"
            className="pv-botcard-open"
            aria-label={`Open ${chatbot.name}`}
            onClick={() => {
              onOpen(chatbot);
            }}
          >
            <span className="pv-botcard-name">{chatbot.name}</span>
          </button>
          <div className="pv-botcard-meta">
            {chatbot.isPublic === false ? 'Private' : 'Public'}
            {chatbot.aiModel?.name ? ` · ${chatbot.aiModel.name}` : ''}
          </div>
        </div>
        <Tooltip label="Edit message limit">
          <button
            type="button"
            className="pv-botcard-edit"
            aria-label={`Edit message limit for ${chatbot.name}`}
            onClick={() => {
              onEditLimit(chatbot);
            }}
          >
            ✎
          </button>
        </Tooltip>
      </div>
      {messages && (
        <div className="pv-botcard-messages">
          <div className="pv-botcard-messages-line">
            <span>Messages</span>
            <span>{`${formatThousands(messages.used)} / ${formatThousands(messages.limit)}`}</span>
          </div>
          <div className="pv-bar pv-bar-thin" aria-hidden="true">
            <div
              className="pv-bar-fill"
              style={{ width: `${String(clampedPercent(messages.used, messages.limit))}%` }}
            />
          </div>
        </div>
      )}
      {chatbot.description ? <p className="pv-botcard-description">{chatbot.description}</p> : null}
    </div>
  );
}
