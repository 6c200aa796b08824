import { describe, expect, it } from 'vitest';
import {
  axisIndices,
  axisLabels,
  barHeight,
  formatHourLabel,
  isBusy,
  messagesTooltip,
  roiLabelStep,
} from './chartRules';

describe('formatHourLabel', () => {
  it.each<[string, string]>([
    ['0', '12:00 am'],
    ['2', '02:00 am'],
    ['11:00', '11:00 am'],
    ['12', '12:00 pm'],
    ['14:00', '02:00 pm'],
    ['23', '11:00 pm'],
    ['Mon', 'Mon'],
    ['', ''],
  ])('%j → %j', (text, label) => {
    expect(formatHourLabel(text)).toBe(label);
  });
});

describe('the activity axis', () => {
  const days = Array.from({ length: 20 }, (_, i) => `Dec ${i + 1}`);

  it('names eight points spread over twenty buckets', () => {
    expect(axisIndices(20)).toEqual([0, 3, 5, 8, 11, 14, 16, 19]);
    expect(axisLabels('this_month', days)).toEqual([
      'Dec 1',
      'Dec 4',
      'Dec 6',
      'Dec 9',
      'Dec 12',
      'Dec 15',
      'Dec 17',
      'Dec 20',
    ]);
  });

  it('shows every label of a short period and fixed hours for a day, whatever the data', () => {
    expect(axisLabels('this_week', ['Mon', 'Tue', 'Wed'])).toEqual(['Mon', 'Tue', 'Wed']);
    expect(axisLabels('today', [])).toEqual([
      '02:00 am',
      '05:00 am',
      '08:00 am',
      '11:00 am',
      '02:00 pm',
      '05:00 pm',
      '08:00 pm',
      '11:00 pm',
    ]);
  });
});

describe('bars', () => {
  it('keep a 3 % stub and highlight only busy buckets of a period with activity', () => {
    const values = [0, 10, 7, 8, 100 / 1];
    expect(values.map((v) => barHeight(v, 100))).toEqual([3, 10, 7, 8, 100]);
    expect([78, 77].map((v) => isBusy(v, [v, 100]))).toEqual([true, false]);
    expect(isBusy(0, [0, 0, 0])).toBe(false);
  });

  it('say how many messages a bucket had', () => {
    expect(messagesTooltip('02:00 pm', 1)).toBe('02:00 pm · 1 message');
    expect(messagesTooltip('Mon', 0)).toBe('Mon · 0 messages');
  });
});

it('labels every third trend point of twenty', () => {
  expect([1, 8, 9, 20, 30].map(roiLabelStep)).toEqual([1, 1, 2, 3, 4]);
});
