import { describe, expect, it } from 'vitest';
import { botAvatarColor, botInitials, clampedPercent, formatCompactCount } from './format';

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

describe('bot avatar', () => {
  it.each([
    ['Acme Support', 'AS'],
    ['  harbor   hr helper ', 'HH'],
    ['Nimbus', 'N'],
    ['élan vital', 'ÉV'],
    ['', ''],
  ])('initials of %j are %j', (name, initials) => {
    expect(botInitials(name)).toBe(initials);
  });

  it('cycles the five colours by list position', () => {
    expect([0, 1, 4, 5, 7].map(botAvatarColor)).toEqual(['#1B6FB8', '#004790', '#16588E', '#1B6FB8', '#0A2E5C']);
  });

  it('clamps bar fills to 0–100 and treats an empty limit as 0', () => {
    expect([clampedPercent(5, 10), clampedPercent(15, 10), clampedPercent(3, 0), clampedPercent(-1, 10)]).toEqual([
      50, 100, 0, 0,
    ]);
  });
});
