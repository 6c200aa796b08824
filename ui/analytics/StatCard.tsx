import type { ReactNode } from 'react';
import type { Badge } from './figureText';

interface Props {
  icon: ReactNode;
  caption: string;
  value: string;
  suffix?: string | null;
  badge?: Badge | null;
}

/** One headline figure: icon, caption, value with its muted suffix, and the change badge. */
export function StatCard({ icon, caption, value, suffix, badge }: Props) {
  return (
    <section className="pv-an-card pv-an-stat" aria-label={caption}>
      <span className="pv-an-stat-icon" aria-hidden="true">
        {icon}
      </span>
      <div className="pv-an-stat-body">
        <span className="pv-an-caption">{caption}</span>
        <span className="pv-an-stat-value">
          {value}
          {suffix !== undefined && suffix !== null && <span className="pv-an-suffix"> {suffix}</span>}
        </span>
      </div>
      {badge !== undefined && badge !== null && (
        <span className={`pv-an-badge pv-an-badge-${badge.tone}`}>{badge.text}</span>
      )}
    </section>
  );
}
