import { IconActivity } from '@tabler/icons-react';
import type { ActivityPoint } from '../api';
import { BarChart } from '../BarChart';
import { axisLabels, barHeight, formatHourLabel, isBusy, messagesTooltip, scaleMaximum } from '../chartRules';
import type { AnalyticsPeriod } from '../periods';

interface Props {
  points: readonly ActivityPoint[];
  period: AnalyticsPeriod;
  loading: boolean;
  onViewChatLogs: () => void;
}

/** Messages per bucket of the period, with the chat logs one click away. */
export function ActivityCard({ points, period, loading, onViewChatLogs }: Props) {
  const values = points.map((point) => point.messages ?? 0);
  const maximum = scaleMaximum(values);
  const labels = points.map((point) => point.period ?? '');
  const bars = points.map((point, index) => {
    const value = values[index] ?? 0;
    const label = period === 'today' ? formatHourLabel(labels[index] ?? '') : (labels[index] ?? '');
    return {
      key: point.timestamp ?? `${labels[index] ?? ''}-${index}`,
      height: barHeight(value, maximum),
      highlighted: isBusy(value, values),
      tooltip: messagesTooltip(label, value),
    };
  });
  const quiet = !loading && values.every((value) => value <= 0);
  return (
    <section className="pv-an-card pv-an-activity" aria-labelledby="pv-an-activity-title">
      <div className="pv-an-card-head">
        <span className="pv-an-caption" id="pv-an-activity-title">
          <IconActivity size={16} aria-hidden="true" /> ACTIVITY
        </span>
        <button type="button" className="pv-an-link" onClick={onViewChatLogs}>
          View chat logs
        </button>
      </div>
      <BarChart
        label="Messages per period"
        bars={bars}
        gap={5}
        note={quiet ? 'No activity in this period yet' : null}
      />
      <div className="pv-an-axis" aria-hidden="true">
        {axisLabels(period, labels).map((text, index) => (
          <span key={index}>{text}</span>
        ))}
      </div>
    </section>
  );
}
