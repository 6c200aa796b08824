import { formatThousands } from '../../core/format/numbers';
import type { GapSummary } from './api';

interface Tile {
  label: string;
  value: number;
  icon: string;
  tone: 'danger' | 'accent' | 'warning';
}

export function GapTiles({ openCount, summary }: { openCount: number; summary: GapSummary }) {
  const tiles: Tile[] = [
    { label: 'Open gaps', value: openCount, icon: '⚠', tone: 'danger' },
    { label: 'Conversations analyzed', value: summary.totalConversations ?? 0, icon: '💬', tone: 'accent' },
    { label: 'Negative responses', value: summary.negativeResponseCount ?? 0, icon: '👎', tone: 'warning' },
    { label: 'Messages scanned', value: summary.totalMessages ?? 0, icon: '☰', tone: 'accent' },
  ];
  return (
    <ul className="pv-gap-tiles" aria-label="Analysis figures">
      {tiles.map((tile) => (
        <li key={tile.label} className="pv-gap-tile">
          <span className="pv-gap-icon" data-tone={tile.tone} aria-hidden="true">
            {tile.icon}
          </span>
          <span className="pv-gap-tile-text">
            <span className="pv-gap-tile-value">{formatThousands(tile.value)}</span>
            <span className="pv-muted">{tile.label}</span>
          </span>
        </li>
      ))}
    </ul>
  );
}
