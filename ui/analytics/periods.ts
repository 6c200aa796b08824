/** The dashboard's periods, in menu order. */
export type AnalyticsPeriod = 'today' | 'this_week' | 'this_month' | 'this_year';

export const ANALYTICS_PERIODS: readonly { id: AnalyticsPeriod; label: string }[] = [
  { id: 'today', label: 'Today' },
  { id: 'this_week', label: 'This Week' },
  { id: 'this_month', label: 'This Month' },
  { id: 'this_year', label: 'This Year' },
];

export type RoiPeriod = 'TODAY' | 'THIS_WEEK' | 'THIS_MONTH' | 'THIS_YEAR' | 'LAST_7_DAYS' | 'LAST_30_DAYS';

/**
 * The ROI report's periods, in menu order, each with the dashboard period whose
 * answer gives its active users, so both views share that cached answer.
 */
export const ROI_PERIODS: readonly { id: RoiPeriod; label: string; dashboardPeriod: AnalyticsPeriod }[] = [
  { id: 'TODAY', label: 'Today', dashboardPeriod: 'today' },
  { id: 'THIS_WEEK', label: 'This Week', dashboardPeriod: 'this_week' },
  { id: 'THIS_MONTH', label: 'This Month', dashboardPeriod: 'this_month' },
  { id: 'THIS_YEAR', label: 'This Year', dashboardPeriod: 'this_year' },
  { id: 'LAST_7_DAYS', label: 'Last 7 Days', dashboardPeriod: 'this_week' },
  { id: 'LAST_30_DAYS', label: 'Last 30 Days', dashboardPeriod: 'this_month' },
];

export function dashboardPeriodOf(period: RoiPeriod): AnalyticsPeriod {
  return ROI_PERIODS.find((entry) => entry.id === period)?.dashboardPeriod ?? 'this_month';
}
