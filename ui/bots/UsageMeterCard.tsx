import { formatThousands } from '../core/format/numbers';
import { clampedPercent, formatCompactCount } from './format';

export interface UsageMeterCardProps {
  title: string;
  used: number | undefined;
  limit: number | undefined;
  /** The server's share, rounded and clamped here. */
  percentage: number | undefined;
  unlimited: boolean;
  loading: boolean;
}

/** One account meter: used of limit, and a bar. Missing numbers count as 0. */
export function UsageMeterCard({ title, used, limit, percentage, unlimited, loading }: UsageMeterCardProps) {
  const percent = unlimited ? 100 : clampedPercent(percentage ?? 0, 100);
  return (
    <section className="pv-meter" aria-label={title}>
      <div className="pv-meter-title">{title.toUpperCase()}</div>
      <div className="pv-meter-value">
        <span className="pv-meter-used">{loading ? '—' : formatThousands(used ?? 0)}</span>
        <span className="pv-meter-limit">{` / ${unlimited ? 'Unlimited' : formatCompactCount(limit ?? 0)}`}</span>
      </div>
      <div className="pv-meter-foot">
        <div
          className="pv-bar"
          role="progressbar"
          aria-label={`${title} used`}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
        >
          <div className="pv-bar-fill" style={{ width: `${String(percent)}%` }} />
        </div>
        <span className="pv-meter-percent">{unlimited ? '∞' : `${String(percent)}%`}</span>
      </div>
    </section>
  );
}
