import type { VoiceLineOverview } from './types';
import { lineTiles } from './voiceLineRules';

export function LineTiles({ overview }: { overview: VoiceLineOverview }) {
  return (
    <dl className="pv-pl-tiles">
      {lineTiles(overview).map((tile) => (
        <div key={tile.label} className="pv-pl-tile">
          <dt className="pv-muted">{tile.label}</dt>
          <dd>{tile.value}</dd>
        </div>
      ))}
    </dl>
  );
}
