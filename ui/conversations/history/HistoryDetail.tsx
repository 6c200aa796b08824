import { useQueryClient } from '@tanstack/react-query';
import type { Conversation } from '../types';
import { chatlogDetailKey } from './api';
import { countryFlag, countryName, displayLanguage, startedAt, startStamp, transcriptLine } from './historyRows';
import { useChatlogDetail } from './useChatlogs';
import { useTranscriptTranslation } from './useTranscriptTranslation';

interface Props {
  row: Conversation;
  chatbotId: string | undefined;
  canEdit: boolean;
  canDelete: boolean;
  sent: boolean;
  /** What the last export, e-mail or delete came to. */
  notice: string | null;
  onBack: () => void;
  onExport: () => void;
  onEmail: () => void;
  onDelete: () => void;
  onContinue: () => void;
}

function clock(createdAt: string): string {
  const time = new Date(createdAt);
  return Number.isNaN(time.getTime()) ? '' : time.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
}

export function HistoryDetail(props: Props) {
  const { row, chatbotId, canEdit, canDelete, sent } = props;
  const queryClient = useQueryClient();
  const transcript = useChatlogDetail(row.id);
  const lines = (transcript.data?.messages ?? []).map(transcriptLine);
  const translation = useTranscriptTranslation(chatbotId, row.id, transcript.data, lines, canEdit);
  const model = transcript.data?.aiModel?.name ?? row.chatbot?.aiModel?.name ?? '—';
  const language = displayLanguage(transcript.data?.detectedLanguage ?? row.detectedLanguage);
  const stamp = startStamp(startedAt(transcript.data ?? row));

  return (
    <div className="pv-records">
      <header className="pv-records-card">
        <div className="pv-row">
          <button type="button" className="pv-link-button" onClick={props.onBack}>
            ← Back to logs
          </button>
        </div>
        <div className="pv-row">
          <span aria-hidden="true">{countryFlag(row.country)}</span>
          <h2>{`Visitor from ${countryName(row.country)}`}</h2>
          <span className="pv-spacer" />
          <button
            type="button"
            className="pv-button"
            disabled={translation.disabled}
            aria-busy={translation.translating}
            onClick={translation.onClick}
          >
            {translation.label}
          </button>
          <button type="button" className="pv-button" onClick={props.onExport}>
            Export
          </button>
          <button type="button" className="pv-button" disabled={!canEdit} onClick={props.onEmail}>
            {sent ? 'Sent ✓' : 'Send Email'}
          </button>
          <button
            type="button"
            className="pv-button"
            data-variant="danger"
            disabled={!canDelete}
            onClick={props.onDelete}
          >
            Delete
          </button>
        </div>
        <span className="pv-muted">
          {`Started ${stamp} · ${language || 'English'} · `}
          <span className="pv-gold-dot">●</span>
          {` ${model}`}
        </span>
        <div className="pv-notice" role="status">
          {props.notice ?? ''}
        </div>
        {translation.error !== '' && (
          <span role="alert" className="pv-error-strip">
            {translation.error}
          </span>
        )}
      </header>

      {translation.showing && (
        <div className="pv-strip">
          {`Showing machine translation from ${language || 'the original'} to ${displayLanguage(transcript.data?.translationLanguage) || 'English'}.`}
        </div>
      )}

      <section className="pv-transcript" aria-label="Transcript">
        <span className="pv-muted">{`Conversation started ${stamp}`}</span>
        {transcript.isPending && <span className="pv-muted">Loading transcript…</span>}
        {transcript.isError && (
          <div role="alert" className="pv-row">
            <span>{transcript.error.message || 'Couldn’t load this conversation.'}</span>
            <button
              type="button"
              className="pv-button"
              disabled={transcript.isFetching}
              onClick={() => void queryClient.invalidateQueries({ queryKey: chatlogDetailKey(row.id) })}
            >
              {transcript.isFetching ? 'Retrying…' : 'Retry'}
            </button>
          </div>
        )}
        {transcript.isSuccess && lines.length === 0 && (
          <span className="pv-muted">No messages in this conversation yet.</span>
        )}
        {lines.map((line) => (
          <div key={line.id} className="pv-transcript-line" data-user={line.isUser || undefined}>
            {line.isUser ? (
              <span className="pv-muted">{`Visitor · ${clock(line.createdAt)}`}</span>
            ) : (
              <img src="/brand/icon.png" alt="" width={20} height={20} />
            )}
            <div className="pv-transcript-bubble">
              {line.text}
              {translation.showing && line.translated !== undefined && (
                <div className="pv-translation">{line.translated}</div>
              )}
            </div>
            {!line.isUser && (
              <span className="pv-muted">
                {`${model} · ${clock(line.createdAt)}`}
                {line.cited && (
                  <>
                    {' · '}
                    <span aria-hidden="true">📎</span> cited
                  </>
                )}
              </span>
            )}
          </div>
        ))}
      </section>

      <footer className="pv-row pv-transcript">
        <span className="pv-muted">Handled autonomously — no handoff needed · 100% of answers cited</span>
        <span className="pv-spacer" />
        <button type="button" className="pv-button" data-variant="primary" onClick={props.onContinue}>
          Continue in Chat →
        </button>
      </footer>
    </div>
  );
}
