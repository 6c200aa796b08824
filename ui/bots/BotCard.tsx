import { Tooltip } from '@mantine/core';
import type { Chatbot } from '../core/chatbots/chatbot';
import { botAvatarColor, botInitials } from '../core/chatbots/avatar';
import { formatThousands } from '../core/format/numbers';
import { clampedPercent } from './format';

interface BotCardProps {
  bot: Chatbot;
  position: number;
  /** The bot's share of the pool; undefined when the allocation has no entry for it. */
  messages: { used: number; limit: number } | undefined;
  onOpen: (bot: Chatbot) => void;
  onEditLimit: (bot: Chatbot) => void;
}

/** One bot of the list; opening it makes it the active bot. */
export function BotCard({ bot, position, messages, onOpen, onEditLimit }: BotCardProps) {
  // The name is the card's one open button; its hit area stretches over the whole card
  // (CSS), so a click anywhere or Enter/Space on it opens the bot, and the edit button
  // beside it is not nested inside another control.
  return (
    <div className="pv-botcard">
      <div className="pv-botcard-head">
        <span className="pv-botcard-avatar" style={{ background: botAvatarColor(position) }} aria-hidden="true">
          {botInitials(bot.name)}
        </span>
        <div className="pv-botcard-title">
          <button
            type="button"
            className="pv-botcard-open"
            aria-label={`Open ${bot.name}`}
            onClick={() => {
              onOpen(bot);
            }}
          >
            <span className="pv-botcard-name">{bot.name}</span>
          </button>
          <div className="pv-botcard-meta">
            {bot.isPublic === false ? 'Private' : 'Public'}
            {bot.aiModel?.name ? ` · ${bot.aiModel.name}` : ''}
          </div>
        </div>
        <Tooltip label="Edit message limit">
          <button
            type="button"
            className="pv-botcard-edit"
            aria-label={`Edit message limit for ${bot.name}`}
            onClick={() => {
              onEditLimit(bot);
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
      {bot.description ? <p className="pv-botcard-description">{bot.description}</p> : null}
    </div>
  );
}
