import type { TopicCoverage } from './api';
import { coverageTone } from './gapRules';

/** The five topics the analysis names first, each with its share of answered questions. */
export function TopicCoverageCard({ topics }: { topics: TopicCoverage[] }) {
  const shown = topics.slice(0, 5);
  return (
    <section className="pv-records-card" aria-labelledby="pv-gap-topics-title">
      <h2 id="pv-gap-topics-title">Topic coverage</h2>
      {shown.length === 0 ? (
        <p className="pv-muted">Topic coverage appears after more conversations.</p>
      ) : (
        <ul className="pv-gap-topics">
          {shown.map((topic) => {
            const percent = Math.round(topic.coveragePercent);
            return (
              <li key={topic.topic}>
                <div className="pv-row">
                  <span className="pv-gap-topic">{topic.topic}</span>
                  <span className="pv-spacer" />
                  <span className="pv-gap-percent">{percent}%</span>
                </div>
                <div className="pv-gap-bar" aria-hidden="true">
                  <div
                    data-tone={coverageTone(topic.coveragePercent)}
                    style={{ width: `${Math.min(100, Math.max(0, percent))}%` }}
                  />
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
