import { formatThousands } from '../core/format/numbers';
import type { DocumentStats } from './documentList';

const INDEXED = '#039855';
const IN_PROGRESS = '#DC6803';
const FAILED = '#D92D20';

function Cell({
  label,
  value,
  color,
  pulse,
}: {
  label: string;
  value: number | null;
  color?: string;
  pulse?: boolean;
}) {
  return (
    <div className="pv-kn-stat">
      <span className="pv-kn-stat-label">{label}</span>
      {value === null ? (
        <span className="pv-kn-placeholder pv-kn-stat-placeholder" role="status" aria-label={`${label} loading`} />
      ) : (
        <span className="pv-kn-stat-value" style={color === undefined ? undefined : { color }}>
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
      <Cell label="Indexed" value={stats?.indexed ?? null} color={INDEXED} />
      <Cell
        label="Pending"
        value={stats?.inProgress ?? null}
        color={stats !== null && stats.inProgress > 0 ? IN_PROGRESS : undefined}
        pulse={stats !== null && stats.inProgress > 0}
      />
      <Cell
        label="Failed"
        value={stats?.failed ?? null}
        color={stats !== null && stats.failed > 0 ? FAILED : undefined}
      />
    </div>
  );
}
