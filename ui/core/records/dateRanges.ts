/** The date ranges the record views (chat logs, leads) filter by. */
export const DATE_RANGES = ['Today', '7 days', '30 days', 'Custom'] as const;
export type DateRange = (typeof DATE_RANGES)[number];

export interface RangeQuery {
  startDate?: string;
  endDate?: string;
}

const DAY_MS = 86_400_000;

function localMidnight(time: number): Date {
  const day = new Date(time);
  day.setHours(0, 0, 0, 0);
  return day;
}

/** "YYYY-MM-DD" from a date field as that day's midnight in UTC; anything else is null. */
function dateOnlyUtc(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const date = new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])));
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The end date field's day at 23:59:59 local time. */
function endOfLocalDay(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), 23, 59, 59);
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * The `startDate` and `endDate` a range sends, as ISO UTC text; an unset one is
 * left out. The preset ranges count today as one of their days ("7 days" starts
 * six days back at local midnight).
 */
export function rangeQuery(range: DateRange, customStart: string, customEnd: string, now = Date.now()): RangeQuery {
  switch (range) {
    case 'Today':
      return { startDate: localMidnight(now).toISOString() };
    case '7 days':
      return { startDate: localMidnight(now - 6 * DAY_MS).toISOString() };
    case '30 days':
      return { startDate: localMidnight(now - 29 * DAY_MS).toISOString() };
    case 'Custom': {
      const query: RangeQuery = {};
      const start = dateOnlyUtc(customStart);
      const end = endOfLocalDay(customEnd);
      if (start) query.startDate = start.toISOString();
      if (end) query.endDate = end.toISOString();
      return query;
    }
  }
}

/** Adds the range's dates to a query string, leaving out the unset ones. */
export function appendRange(params: URLSearchParams, query: RangeQuery): void {
  if (query.startDate !== undefined) params.set('startDate', query.startDate);
  if (query.endDate !== undefined) params.set('endDate', query.endDate);
}
