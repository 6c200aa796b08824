import { describe, expect, it } from 'vitest';
import { coverageTone, gapSeverity, healthLook, nextGapPeriod, openGaps } from './gapRules';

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
    [undefined, 0, 'Needs work', '#C03A3F', 'poor'],
    [49.4, 49, 'Needs work', '#C03A3F', 'poor'],
    [50, 50, 'Fair', '#B76E00', 'fair'],
    [69.5, 70, 'Good', '#2E8B4F', 'good'],
    [89.6, 90, 'Excellent', '#2E8B4F', 'good'],
  ])('a health score of %s reads %i, %s', (raw, score, label, color, tone) => {
    expect(healthLook(raw)).toEqual({ score, label, color, tone });
  });

  it.each([
    [69.4, 'fair'],
    [69.5, 'good'],
    [100, 'good'],
  ])('a topic covered %s %% has a %s bar', (percent, tone) => {
    expect(coverageTone(percent)).toBe(tone);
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
