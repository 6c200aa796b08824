import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { rangeQuery } from './dateRanges';

// A fixed clock in a zone with an offset (and a daylight-saving change inside the
// 30 days), so local midnight and UTC midnight differ.
const NOW = Date.parse('2026-03-10T15:30:00Z');

describe('rangeQuery', () => {
  beforeEach(() => {
    vi.stubEnv('TZ', 'America/New_York');
  });
  afterEach(() => {
    vi.unstubAllEnvs();
  });

  it.each([
    ['Today', '2026-03-10T04:00:00.000Z'],
    ['7 days', '2026-03-04T05:00:00.000Z'],
    // Today is one of the thirty: the first day is 29 days back.
    ['30 days', '2026-02-09T05:00:00.000Z'],
  ] as const)('starts %s at local midnight and sends no end', (range, start) => {
    expect(rangeQuery(range, '', '', NOW)).toEqual({ startDate: start });
  });

  it('reads a custom start as that day in UTC and a custom end as its last local second', () => {
    expect(rangeQuery('Custom', '2026-01-05', '2026-01-07', NOW)).toEqual({
      startDate: '2026-01-05T00:00:00.000Z',
      endDate: '2026-01-08T04:59:59.000Z',
    });
  });

  it('leaves out an unset custom date', () => {
    expect(rangeQuery('Custom', '', '', NOW)).toEqual({});
    expect(rangeQuery('Custom', '', '2026-01-07', NOW)).toEqual({ endDate: '2026-01-08T04:59:59.000Z' });
    expect(rangeQuery('Custom', 'not a date', '', NOW)).toEqual({});
  });
});
