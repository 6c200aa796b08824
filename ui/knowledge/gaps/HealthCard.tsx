import type { CSSProperties } from 'react';
import { healthLook } from './gapRules';
import { healthSentence } from './gapText';

export function HealthCard({ overallHealthScore, openCount }: { overallHealthScore?: number; openCount: number }) {
  const look = healthLook(overallHealthScore);
  const fill = { '--pv-gap-fill-angle': `${Math.min(100, Math.max(0, look.score)) * 3.6}deg` } as CSSProperties;
  return (
    <section className="pv-records-card" aria-labelledby="pv-gap-health-title">
      <h2 id="pv-gap-health-title">Knowledge health score</h2>
      <div className="pv-gap-ring" data-tone={look.tone} style={fill}>
        <div className="pv-gap-ring-inner">
          <span className="pv-gap-score">{look.score}%</span>
          <span className="pv-gap-score-label" data-tone={look.tone}>
            {look.label}
          </span>
        </div>
      </div>
      <p className="pv-muted">{healthSentence(openCount)}</p>
    </section>
  );
}
