import { describe, expect, it } from 'vitest';
import { relativePhrase } from './billingText';
import { metricLabel, usageRows } from './usageRows';

describe('usageRows', () => {
  it('drops switches and empty limits, labels the rest and clamps the bar', () => {
    const rows = usageRows([
      { name: 'removeBranding', used: 0, limit: 1 },
      { name: 'messageCredit', used: 13000, limit: 10000, unit: 'messages', percentage: 130 },
      { name: 'audioMinutes', used: 5, limit: 0 },
      { name: 'chatBot', used: 4, limit: 8, unit: 'bots', percentage: 50 },
      { name: 'teamSeats', isUnlimited: true },
      { name: 'knowledgeBase', used: 1, limit: 100, unit: 'characters', percentage: -5 },
    ]);
    expect(rows.map(({ label, value, percent, tone }) => [label, value, percent, tone])).toEqual([
      ['Message Credit', '13,000 / 10,000 messages', 100, 'red'],
      ['Chat Bot', '4 / 8 bots', 50, 'gold'],
      ['Team Seats', 'Unlimited', null, 'green'],
      ['Knowledge Base', '1 / 100 characters', 0, 'green'],
    ]);
  });

  it.each([
    ['audioFilesPerBot', 'Audio Files per Bot'],
    ['urlCrawls2Pages', 'Url Crawls2 Pages'],
    ['seats', 'Seats'],
  ])('labels %s as %s', (name, label) => {
    expect(metricLabel(name)).toBe(label);
  });
});

describe('relativePhrase', () => {
  const now = new Date('2026-01-01T00:00:00Z');
  const at = (seconds: number) => new Date(now.getTime() + seconds * 1000);
  it.each([
    [30, 'in a few seconds'],
    [-80, 'a minute ago'],
    [44 * 60, 'in 44 minutes'],
    [80 * 60, 'in an hour'],
    [5 * 3600, 'in 5 hours'],
    [30 * 3600, 'in a day'],
    [2 * 86400, 'in 2 days'],
    [-40 * 86400, 'a month ago'],
    [90 * 86400, 'in 3 months'],
    [400 * 86400, 'in a year'],
    [-800 * 86400, '2 years ago'],
  ])('%d s from now reads %s', (seconds, phrase) => {
    expect(relativePhrase(at(seconds), now)).toBe(phrase);
  });
});
