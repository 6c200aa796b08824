import { splitCitationMarks } from './citationMarks';
import { type CitationView, canOpenCitation } from './citationView';

interface Props {
  text: string;
  views: readonly CitationView[];
  chatbotId: string;
  onOpen: (view: CitationView) => void;
}

/** The answer with its [n] marks turned into small numbered badges. */
export function AnswerText({ text, views, chatbotId, onOpen }: Props) {
  const segments = splitCitationMarks(text, views.length);
  return (
    <>
      {segments.map((segment, i) => {
        if (segment.kind === 'text') return <span key={i}>{segment.text}</span>;
        const view = views[segment.n - 1];
        if (view === undefined) return null;
        const openable = canOpenCitation(view, chatbotId);
        return (
          <sup key={i}>
            <button
              type="button"
              className="pv-cite-mark"
              title={view.label}
              aria-label={`Source ${String(view.n)}: ${view.label}`}
              disabled={!openable}
              onClick={() => {
                onOpen(view);
              }}
            >
              {view.n}
            </button>
          </sup>
        );
      })}
    </>
  );
}
