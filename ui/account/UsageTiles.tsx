import { Button } from '@mantine/core';
import { formatThousands } from '../core/format/numbers';
import { FULL_BAR_COLOUR, usageBar, type UsageTileFigures } from './usageTiles';

/** One allowance: used of limit, and a bar while limited. */
export function UsageTile({ tile }: { tile: UsageTileFigures }) {
  const bar = usageBar(tile);
  return (
    <section className="pv-acc-tile" aria-label={tile.caption}>
      <div className="pv-acc-tile-caption">{tile.caption.toUpperCase()}</div>
      <div className="pv-acc-tile-value">
        {formatThousands(tile.used)}
        <span className="pv-acc-tile-limit">{` / ${tile.unlimited ? 'Unlimited' : formatThousands(tile.limit)}`}</span>
      </div>
      {bar && (
        <div
          className="pv-acc-bar"
          role="progressbar"
          aria-label={`${tile.caption} used`}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={bar.percent}
        >
          <div
            className="pv-acc-bar-fill"
            style={{ width: `${String(bar.percent)}%`, background: bar.full ? FULL_BAR_COLOUR : 'var(--acc)' }}
          />
        </div>
      )}
    </section>
  );
}

export function PlanTile({ onBilling }: { onBilling: () => void }) {
  return (
    <section className="pv-acc-tile" aria-label="Plan">
      <div className="pv-acc-tile-caption">PLAN</div>
      <Button variant="light" size="xs" mt="xs" onClick={onBilling}>
        View plans & billing
      </Button>
    </section>
  );
}
