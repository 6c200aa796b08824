import { formatThousands } from '../core/format/numbers';
import type { DocumentStats } from './documentList';

/** The figure's colour, by theme in knowledge.css: a shade of the status colour that reads on the card. */
type Tone = 'indexed' | 'progress' | 'failed';

function Cell({ label, value, tone, pulse }: { label: string; value: number | null; tone?: Tone; pulse?: boolean }) {
  return (
    <div className="pv-kn-stat">
      <span className="pv-kn-stat-label">{label}</span>
      {value === null ? (
        <span className="pv-kn-placeholder pv-kn-stat-placeholder" role="status" aria-label={`${label} loading`} />
      ) : (
        <span className="pv-kn-stat-value" data-tone={tone}>
          {pulse === true && <span className="pv-kn-pulse" aria-hidden="true" />}
          {formatThousands(value)}
        </span>
      )}
    </div>
  );
}

/** The five figures over the documents table; grey bars until they arrive. */
export function DocumentStatsStrip({ stats }: { stats: DocumentStats | null }) {
  return (
    <div className="pv-kn-stats" role="group" aria-label="Document statistics">
      <Cell label="Documents" value={stats?.documents ?? null} />
      <Cell label="Characters" value={stats?.characters ?? null} />
      <Cell label="Indexed" value={stats?.indexed ?? null} tone="indexed" />
      <Cell
        label="Pending"
        value={stats?.inProgress ?? null}
        tone={stats !== null && stats.inProgress > 0 ? 'progress' : undefined}
        pulse={stats !== null && stats.inProgress > 0}
      />
      <Cell
        label="Failed"
        value={stats?.failed ?? null}
        tone={stats !== null && stats.failed > 0 ? 'failed' : undefined}
      />
    </div>
  );
}
