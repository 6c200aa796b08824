import type { CSSProperties } from 'react';
import type { HandoffRequest, HandoffStatus } from './api';
import { isOpen, requestTexts, requestTime, STATE_LOOK } from './handoffRules';

interface Props {
  request: HandoffRequest;
  canEdit: boolean;
  busy: boolean;
  onStatus: (status: HandoffStatus) => void;
  onCancel: () => void;
  onOpenConversation: (conversationId: string) => void;
}

export function HandoffDetail({ request, canEdit, busy, onStatus, onCancel, onOpenConversation }: Props) {
  const look = STATE_LOOK[request.status];
  const open = isOpen(request.status);
  const texts = requestTexts(request);
  return (
    <article className="pv-records-card pv-handoff-detail" aria-label="Handoff request">
      <div className="pv-row">
        <div>
          <h2>{texts.name}</h2>
          <span className="pv-muted">{texts.email}</span>
        </div>
        <span className="pv-spacer" />
        <span className="pv-badge" style={{ '--pv-tone': look.color, background: `${look.color}1f` } as CSSProperties}>
          {look.label.toUpperCase()}
        </span>
      </div>
      <div className="pv-message-box">{texts.message}</div>
      <dl className="pv-dl">
        <dt>Requested</dt>
        <dd>{requestTime(request.createdAt)}</dd>
        {request.category !== undefined && request.category !== '' && (
          <>
            <dt>Category</dt>
            <dd>{request.category}</dd>
          </>
        )}
        {request.statusNote !== undefined && request.statusNote !== '' && (
          <>
            <dt>Note</dt>
            <dd>{request.statusNote}</dd>
          </>
        )}
      </dl>
      <div className="pv-row">
        {request.conversationId !== undefined && request.conversationId !== '' && (
          <button
            type="button"
            className="pv-button"
            onClick={() => {
              onOpenConversation(request.conversationId ?? '');
            }}
          >
            Open conversation →
          </button>
        )}
        <span className="pv-spacer" />
        {request.status === 'PENDING' && (
          <button
            type="button"
            className="pv-button"
            data-variant="primary"
            disabled={!canEdit || busy}
            onClick={() => {
              onStatus('IN_PROGRESS');
            }}
          >
            Start handling
          </button>
        )}
        {open && (
          <>
            <button
              type="button"
              className="pv-button"
              disabled={!canEdit || busy}
              onClick={() => {
                onStatus('RESOLVED');
              }}
            >
              Resolve
            </button>
            <button
              type="button"
              className="pv-button"
              data-variant="danger"
              disabled={!canEdit || busy}
              onClick={onCancel}
            >
              Cancel request
            </button>
          </>
        )}
      </div>
    </article>
  );
}
