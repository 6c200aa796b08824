import { Tooltip } from '@mantine/core';

export interface Bar {
  key: string;
  height: number;
  tooltip: string;
  highlighted?: boolean;
}

interface Props {
  label: string;
  bars: readonly Bar[];
  gap: number;
  /** Lies over the bars (an empty period, loading, a failure). */
  note?: string | null;
}

/**
 * Bars as plain markup: each is focusable with its tooltip as its name, and the
 * whole chart reads as a list, so the figures reach a screen reader too.
 */
export function BarChart({ label, bars, gap, note }: Props) {
  return (
    <div className="pv-an-chart">
      <ul className="pv-an-bars" aria-label={label} style={{ gap }}>
        {bars.map((bar) => (
          <li key={bar.key} className="pv-an-bar-slot">
            <Tooltip label={bar.tooltip}>
              <span
                className={bar.highlighted === true ? 'pv-an-bar pv-an-bar-busy' : 'pv-an-bar'}
                style={{ height: `${bar.height}%` }}
                tabIndex={0}
                role="img"
                aria-label={bar.tooltip}
              />
            </Tooltip>
          </li>
        ))}
      </ul>
      {note !== undefined && note !== null && <p className="pv-an-note">{note}</p>}
    </div>
  );
}
