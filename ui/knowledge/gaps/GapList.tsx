import type { KnowledgeGap } from './api';
import { GapAnswerEditor } from './GapAnswerEditor';
import { gapSeverity } from './gapRules';
import { askedLine } from './gapText';

interface Props {
  chatbotId: string;
  gaps: KnowledgeGap[];
  openGapId: string | null;
  canAdd: boolean;
  onToggle: (gapId: string) => void;
  onClose: () => void;
}

/** The open gaps, each with its severity and the one answer editor under the row it belongs to. */
export function GapList({ chatbotId, gaps, openGapId, canAdd, onToggle, onClose }: Props) {
  return (
    <section className="pv-records-card pv-gap-list" aria-labelledby="pv-gap-list-title">
      <div className="pv-row">
        <h2 id="pv-gap-list-title">Detected knowledge gaps</h2>
        <span className="pv-gap-badge">{gaps.length} GAPS FOUND</span>
      </div>
      {gaps.length === 0 ? (
        <p className="pv-muted">No open gaps in this period.</p>
      ) : (
        <ul className="pv-gap-rows">
          {gaps.map((gap) => {
            const severity = gapSeverity(gap);
            const open = gap.id === openGapId;
            const editorId = `pv-gap-editor-${gap.id}`;
            return (
              <li key={gap.id} className="pv-gap-row">
                <div className="pv-gap-head">
                  <span className="pv-gap-chip" data-severity={severity}>
                    {severity}
                  </span>
                  <div className="pv-gap-text">
                    <p className="pv-gap-question" title={gap.question}>
                      {gap.question}
                    </p>
                    <p className="pv-muted">{askedLine(gap)}</p>
                  </div>
                  <button
                    type="button"
                    className="pv-button"
                    aria-expanded={open}
                    aria-controls={open ? editorId : undefined}
                    aria-label={`${open ? 'Close' : 'Add answer'}: ${gap.question}`}
                    onClick={() => {
                      onToggle(gap.id);
                    }}
                  >
                    {open ? 'Close' : 'Add answer'}
                  </button>
                </div>
                {open && (
                  <GapAnswerEditor id={editorId} chatbotId={chatbotId} gap={gap} canAdd={canAdd} onClose={onClose} />
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
