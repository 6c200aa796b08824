import { useMemo } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { openCitation } from './citationOpener';
import { buildCitationViews, canOpenCitation } from './citationView';
import { syncLabel } from './inboxRules';
import { useSourceCounts } from './useSourceCounts';

const SNIPPET_MAX = 180;

function cut(text: string): string {
  return text.length > SNIPPET_MAX ? `${text.slice(0, SNIPPET_MAX)}…` : text;
}

/** The citations of the latest answer, beside the chat. */
export function SourcesPanel({ chatbotId }: { chatbotId: string }) {
  const citations = useActiveBotStore((s) => s.lastCitations);
  const open = useActiveBotStore((s) => s.sourcesPanelOpen);
  const setOpen = useActiveBotStore((s) => s.setSourcesPanelOpen);
  const views = useMemo(() => buildCitationViews(citations), [citations]);
  const counts = useSourceCounts(chatbotId);
  if (views.length === 0) return null;

  if (!open) {
    return (
      <aside className="pv-sources-strip">
        <button
          type="button"
          title="Show sources"
          aria-label="Show sources in this answer"
          onClick={() => {
            setOpen(true);
          }}
        >
          ‹
        </button>
        <span className="pv-sources-count">{views.length}</span>
      </aside>
    );
  }

  const documents = counts.data?.documents ?? 0;
  return (
    <aside className="pv-sources-panel" aria-label="Sources in this answer">
      <div className="pv-sources-panel-head">
        <span className="pv-section-title">SOURCES IN THIS ANSWER</span>
        <span className="pv-sources-count">{views.length}</span>
        <button
          type="button"
          title="Hide sources"
          aria-label="Hide sources panel"
          onClick={() => {
            setOpen(false);
          }}
        >
          ✕
        </button>
      </div>
      <ol className="pv-source-cards">
        {views.map((view) => {
          const openable = canOpenCitation(view, chatbotId);
          const body = (
            <>
              <div className="pv-source-card-top">
                <span className="pv-type-badge">{view.type}</span>
                <span className="pv-source-label">{view.label}</span>
                <span className="pv-source-n">{view.n}</span>
              </div>
              {view.snippet !== '' && <p className="pv-snippet">“{cut(view.snippet)}”</p>}
              {openable && <span className="pv-open-source">Open source ↗</span>}
            </>
          );
          return (
            <li key={view.n}>
              {openable ? (
                <button
                  type="button"
                  className="pv-source-card"
                  onClick={() => {
                    void openCitation(view, chatbotId);
                  }}
                >
                  {body}
                </button>
              ) : (
                <div className="pv-source-card">{body}</div>
              )}
            </li>
          );
        })}
      </ol>
      {documents > 0 && (
        <div className="pv-sources-foot">
          {documents}
          {documents === 1 ? ' document' : ' documents'} connected{syncLabel(counts.data?.lastIngestedAt)}
        </div>
      )}
    </aside>
  );
}
