import { useState } from 'react';
import { formatThousands } from '../../core/format/numbers';
import type { RoiTrends } from '../api';
import { BarChart } from '../BarChart';
import { barHeight, roiLabelStep, scaleMaximum } from '../chartRules';
import { moneyText } from '../figureText';

type TrendMetric = 'moneySaved' | 'hoursSaved' | 'conversations';

const METRICS: readonly { id: TrendMetric; label: string }[] = [
  { id: 'moneySaved', label: 'Savings' },
  { id: 'hoursSaved', label: 'Hours' },
  { id: 'conversations', label: 'Conversations' },
];

interface Props {
  trends: RoiTrends | undefined;
  metricsCurrency: string | undefined;
  loading: boolean;
  failed: boolean;
}

/** Savings, hours or conversations per bucket of the period. */
export function TrendCard({ trends, metricsCurrency, loading, failed }: Props) {
  const [metric, setMetric] = useState<TrendMetric>('moneySaved');
  const points = trends?.dataPoints ?? [];
  const currency = trends?.currency ?? metricsCurrency ?? 'USD';
  const values = points.map((point) => point[metric] ?? 0);
  const maximum = scaleMaximum(values);
  const hasData = values.some((value) => value > 0);
  const step = roiLabelStep(points.length);
  const valueText = (value: number) =>
    metric === 'moneySaved'
      ? moneyText(value, currency)
      : metric === 'hoursSaved'
        ? `${formatThousands(value)}h`
        : formatThousands(value);
  const note = hasData
    ? null
    : loading
      ? 'Loading…'
      : failed
        ? 'Could not load trend data'
        : 'No data available for this period';
  const bars = hasData
    ? points.map((point, index) => ({
        key: point.timestamp ?? `${point.label ?? ''}-${index}`,
        height: barHeight(values[index] ?? 0, maximum),
        tooltip: `${point.label ?? ''} · ${valueText(values[index] ?? 0)}`,
        highlighted: true,
      }))
    : [];

  return (
    <section className="pv-an-card pv-an-trend" aria-labelledby="pv-an-trend-title">
      <div className="pv-an-card-head">
        <span className="pv-an-caption" id="pv-an-trend-title">
          SAVINGS TREND <span className="pv-an-granularity">({trends?.granularity ?? 'daily'})</span>
        </span>
        <div className="pv-an-switch" role="group" aria-label="Trend metric">
          {METRICS.map((entry) => (
            <button
              key={entry.id}
              type="button"
              aria-pressed={metric === entry.id}
              onClick={() => {
                setMetric(entry.id);
              }}
            >
              {entry.label}
            </button>
          ))}
        </div>
      </div>
      <BarChart
        label={`${METRICS.find((m) => m.id === metric)?.label ?? ''} per period`}
        bars={bars}
        gap={6}
        note={note}
      />
      {hasData && (
        <div className="pv-an-labels" aria-hidden="true" style={{ gap: 6 }}>
          {points.map((point, index) => (
            <span key={point.timestamp ?? index}>
              {index % step === 0 && (
                // A label has the room of its own slot and of the unlabelled ones after it.
                <span
                  className="pv-an-label"
                  style={{
                    width: `calc(${Math.min(step, points.length - index)} * 100% + ${(Math.min(step, points.length - index) - 1) * 6}px)`,
                  }}
                >
                  {point.label ?? ''}
                </span>
              )}
            </span>
          ))}
        </div>
      )}
    </section>
  );
}
