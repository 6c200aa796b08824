/** The knowledge-gap view's arithmetic and colours; no I/O here. */

export type GapSeverity = 'HIGH' | 'MED' | 'LOW';

export function gapSeverity(gap: { occurrences?: number; feedbackScore?: number }): GapSeverity {
  const occurrences = gap.occurrences ?? 0;
  if (occurrences >= 5 || (gap.feedbackScore ?? 0) <= -2) return 'HIGH';
  if (occurrences >= 2) return 'MED';
  return 'LOW';
}

/**
 * How a score reads. `color` is the light theme's ring fill; the stylesheet picks the
 * shades of each `tone` that stay readable on both themes' cards.
 */
export interface HealthLook {
  score: number;
  label: string;
  color: string;
  tone: 'good' | 'fair' | 'poor';
}

export function healthLook(overallHealthScore: number | undefined): HealthLook {
  const score = Math.round(overallHealthScore ?? 0);
  const label = score >= 90 ? 'Excellent' : score >= 70 ? 'Good' : score >= 50 ? 'Fair' : 'Needs work';
  if (score >= 70) return { score, label, color: '#2E8B4F', tone: 'good' };
  if (score >= 50) return { score, label, color: '#B76E00', tone: 'fair' };
  return { score, label, color: '#C03A3F', tone: 'poor' };
}

/** A topic's bar: the accent from 70 % up, amber below. */
export function coverageTone(coveragePercent: number): 'good' | 'fair' {
  return Math.round(coveragePercent) >= 70 ? 'good' : 'fair';
}

export const GAP_PERIODS = [
  { days: 7, label: 'Last 7 days' },
  { days: 30, label: 'Last 30 days' },
  { days: 90, label: 'Last 90 days' },
] as const;

export type GapPeriodDays = (typeof GAP_PERIODS)[number]['days'];

export const DEFAULT_GAP_PERIOD: GapPeriodDays = 30;

/** The period after this one; after the longest, back to the shortest. */
export function nextGapPeriod(days: GapPeriodDays): GapPeriodDays {
  const at = GAP_PERIODS.findIndex((period) => period.days === days);
  return (GAP_PERIODS[(at + 1) % GAP_PERIODS.length] ?? GAP_PERIODS[0]).days;
}

export function openGaps<Gap extends { isResolved?: boolean }>(gaps: readonly Gap[] | undefined): Gap[] {
  return (gaps ?? []).filter((gap) => gap.isResolved !== true);
}
