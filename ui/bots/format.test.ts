import { describe, expect, it } from 'vitest';
import { clampedPercent, formatCompactCount } from './format';

describe('formatCompactCount', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1K'],
    [1500, '1.5K'],
    [1049, '1.0K'],
    [12_345, '12.3K'],
    [999_999, '1000.0K'],
    [1_000_000, '1M'],
    [2_000_000, '2M'],
    [2_500_000, '2.5M'],
    [-5, '-5'],
  ])('%d → %s', (n, text) => {
    expect(formatCompactCount(n)).toBe(text);
  });
});

describe('clampedPercent', () => {
  it('clamps bar fills to 0–100 and treats an empty limit as 0', () => {
    expect([clampedPercent(5, 10), clampedPercent(15, 10), clampedPercent(3, 0), clampedPercent(-1, 10)]).toEqual([
      50, 100, 0, 0,
    ]);
  });
});
