import { type CSSProperties, memo, useMemo } from 'react';
import { UserAvatar } from '../../core/frame/UserAvatar';
import type { User } from '../../core/session/user';
import { AnswerText } from './AnswerText';
import { buildCitationViews, canOpenCitation, type CitationView } from './citationView';
import { contrastTextColor, type WidgetLook } from '../../core/appearance/widgetLook';
import type { ChatMessage } from '../types';

const MAX_LISTED_SOURCES = 8;

function timeText(iso: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  return date.toLocaleString(undefined, {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  });
}

interface Props {
  message: ChatMessage;
  look: WidgetLook;
  botInitials: string;
  chatbotId: string;
  user: User | null;
  streaming?: boolean;
  onOpenCitation: (view: CitationView) => void;
}

/** Memoised: while an answer streams, the messages above it do not render again. */
export const MessageItem = memo(function MessageItem({
  message,
  look,
  botInitials,
  chatbotId,
  user,
  streaming = false,
  onOpenCitation,
}: Props) {
  const views = useMemo(() => buildCitationViews(message.citations), [message.citations]);
  if (message.role === 'user') {
    return (
      <div className="pv-msg pv-msg-user">
        <div className="pv-msg-body">
          <div
            className="pv-bubble pv-bubble-user"
            style={{ background: look.userBubble, color: contrastTextColor(look.userBubble) }}
          >
            {message.content}
          </div>
          <div className="pv-msg-time">{timeText(message.createdAt)}</div>
        </div>
        {user ? (
          <UserAvatar user={user} size={30} missingInitial="U" />
        ) : (
          <span className="pv-avatar pv-avatar-initials" aria-hidden="true">
            U
          </span>
        )}
      </div>
    );
  }
  const ink = look.botBubble ? contrastTextColor(look.botBubble) : undefined;
  const bubbleStyle = look.botBubble
    ? ({
        background: look.botBubble,
        color: ink,
        '--pv-bubble-bg': look.botBubble,
        '--pv-bubble-ink': ink,
      } as CSSProperties)
    : undefined;
  return (
    <div className="pv-msg pv-msg-bot">
      <span className="pv-bot-avatar" aria-hidden="true">
        {botInitials}
      </span>
      <div className="pv-msg-body pv-msg-body-bot">
        <div className={`pv-bubble pv-bubble-bot${bubbleStyle ? ' pv-bubble-inked' : ''}`} style={bubbleStyle}>
          <AnswerText text={message.content} views={views} chatbotId={chatbotId} onOpen={onOpenCitation} />
          {streaming && <span className="pv-cursor" aria-hidden="true" />}
          {views.length > 0 && (
            <div className="pv-sources">
              <div className="pv-sources-head">SOURCES</div>
              <ol className="pv-sources-list">
                {views.slice(0, MAX_LISTED_SOURCES).map((view) => {
                  const openable = canOpenCitation(view, chatbotId);
                  return (
                    <li key={view.n}>
                      <button
                        type="button"
                        className="pv-source-row"
                        title={`Open ${view.label} in your browser`}
                        disabled={!openable}
                        onClick={() => {
                          onOpenCitation(view);
                        }}
                      >
                        <span className="pv-source-n">{view.n}</span>
                        <span className="pv-type-badge">{view.type}</span>
                        <span className="pv-source-label">{view.label}</span>
                        <span className="pv-source-loc">{view.location}</span>
                        {openable && <span aria-hidden="true">↗</span>}
                      </button>
                    </li>
                  );
                })}
              </ol>
            </div>
          )}
        </div>
        {!streaming && (
          <div className="pv-answer-actions">
            <button
              type="button"
              onClick={() => {
                void navigator.clipboard.writeText(message.content).catch(() => undefined);
              }}
            >
              Copy answer
            </button>
            <button type="button">Good answer</button>
            <button type="button">Bad answer</button>
            <span className="pv-msg-time">{timeText(message.createdAt)}</span>
          </div>
        )}
      </div>
    </div>
  );
});

export function ThinkingIndicator() {
  return (
    <div className="pv-msg pv-msg-bot" role="status" aria-label="Agent is thinking">
      <img className="pv-thinking-icon" src="/brand/icon.png" alt="" />
      <span className="pv-dots" aria-hidden="true">
        <span />
        <span />
        <span />
      </span>
    </div>
  );
}
