import { useState } from 'react';
import { type DateRange, type RangeQuery, rangeQuery } from './dateRanges';

/** A record list's date filter: a range chip, or "Custom" with its two dates. */
export function useDateRange(initial: DateRange) {
  const [range, setRange] = useState<DateRange>(initial);
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  return {
    range,
    setRange,
    start,
    setStart,
    end,
    setEnd,
    /** Differs from the list's default. */
    changed: range !== initial || start !== '' || end !== '',
    reset: () => {
      setRange(initial);
      setStart('');
      setEnd('');
    },
    /** The dates the server filters by. */
    query: (): RangeQuery => rangeQuery(range, start, end),
  };
}

export type DateRangeFilterState = ReturnType<typeof useDateRange>;
