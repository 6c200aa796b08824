import type { AnalyticsPeriod } from './periods';

/** "14" or "14:00" → "02:00 pm"; text without a leading hour is shown as it is. */
export function formatHourLabel(text: string): string {
  const match = /^\d+/.exec(text);
  if (match === null) return text;
  const hour = Number(match[0]);
  const twelve = hour % 12 === 0 ? 12 : hour % 12;
  return `${String(twelve).padStart(2, '0')}:00 ${hour < 12 ? 'am' : 'pm'}`;
}

/** A bar's height in percent of the chart: never below 3, so an empty bucket still shows. */
export function barHeight(value: number, maximum: number): number {
  return Math.max(3, Math.round((value / maximum) * 100));
}

/** The scale: the largest finite value, at least 1. */
export function scaleMaximum(values: readonly number[]): number {
  return Math.max(1, ...values.filter((value) => Number.isFinite(value)));
}

/** Busy buckets stand out: at least 0.78 of the busiest, once anything happened at all. */
export function isBusy(value: number, values: readonly number[]): boolean {
  return values.some((v) => v > 0) && value >= 0.78 * scaleMaximum(values);
}

export function messagesTooltip(label: string, messages: number): string {
  return `${label} · ${messages} ${messages === 1 ? 'message' : 'messages'}`;
}

/** A day's axis keeps the same hours whatever the data. */
const DAY_AXIS_HOURS = [2, 5, 8, 11, 14, 17, 20, 23];
const AXIS_SLOTS = 8;

/** The eight labels under the activity chart, spread evenly. */
export function axisLabels(period: AnalyticsPeriod, labels: readonly string[]): string[] {
  if (period === 'today') return DAY_AXIS_HOURS.map((hour) => formatHourLabel(String(hour)));
  if (labels.length <= AXIS_SLOTS) return [...labels];
  return axisIndices(labels.length).map((index) => labels[index] ?? '');
}

/** The points the axis names when there are more than eight: the first, the last and six between. */
export function axisIndices(count: number): number[] {
  return Array.from({ length: AXIS_SLOTS }, (_, k) => Math.round((k * (count - 1)) / (AXIS_SLOTS - 1)));
}

/** Under the trend chart, every step-th bar keeps its label so they do not run together. */
export function roiLabelStep(count: number): number {
  return Math.max(1, Math.ceil(count / AXIS_SLOTS));
}
