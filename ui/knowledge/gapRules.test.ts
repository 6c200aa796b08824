import { describe, expect, it } from 'vitest';
import { gapSeverity, healthLook, nextGapPeriod, openGaps } from './gapRules';

describe('gap rules', () => {
  it.each([
    [{ occurrences: 1, feedbackScore: -2 }, 'HIGH'],
    [{ occurrences: 5, feedbackScore: 0 }, 'HIGH'],
    [{ occurrences: 3, feedbackScore: 0 }, 'MED'],
    [{ occurrences: 2, feedbackScore: -1.5 }, 'MED'],
    [{ occurrences: 1, feedbackScore: 0 }, 'LOW'],
    [{}, 'LOW'],
  ])('%o is %s', (gap, severity) => {
    expect(gapSeverity(gap)).toBe(severity);
  });

  it.each([
    [undefined, 0, 'Needs work', '#C03A3F'],
    [49.4, 49, 'Needs work', '#C03A3F'],
    [50, 50, 'Fair', '#B76E00'],
    [69.5, 70, 'Good', '#2E8B4F'],
    [89.6, 90, 'Excellent', '#2E8B4F'],
  ])('a health score of %s reads %i, %s', (raw, score, label, color) => {
    expect(healthLook(raw)).toEqual({ score, label, color });
  });

  it('cycles the periods and returns to 30 days after three presses', () => {
    expect(nextGapPeriod(nextGapPeriod(nextGapPeriod(30)))).toBe(30);
    expect(nextGapPeriod(90)).toBe(7);
  });

  it('neither lists nor counts resolved gaps', () => {
    expect(openGaps([{ id: 'a', isResolved: true }, { id: 'b' }, { id: 'c', isResolved: false }])).toEqual([
      { id: 'b' },
      { id: 'c', isResolved: false },
    ]);
    expect(openGaps(undefined)).toEqual([]);
  });
});
