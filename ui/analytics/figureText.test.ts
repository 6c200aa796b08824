import { describe, expect, it } from 'vitest';
import { type FeatureUsageMap, toFeatureUsageMap } from '../core/featureUsage/featureUsage';
import {
  type Badge,
  countText,
  dashboardBadge,
  formatHandleTime,
  messagesSuffix,
  moneyText,
  roiBadge,
  trainingSuffix,
} from './figureText';

describe('change badges', () => {
  it.each<[string, Badge | null, Badge | null]>([
    [
      'a dashboard decrease is red, its size without a sign',
      dashboardBadge({ isIncrease: false, percentageChange: -12.5 }),
      { text: '-12.5%', tone: 'down' },
    ],
    [
      'a dashboard increase is green',
      dashboardBadge({ isIncrease: true, percentageChange: 4 }),
      { text: '+4%', tone: 'up' },
    ],
    [
      'an ROI decrease stays green, shown as sent',
      roiBadge({ isIncrease: false, percentageChange: 8 }),
      { text: '-8%', tone: 'up' },
    ],
    ['no figure, no badge', dashboardBadge(undefined), null],
    ['no ROI figure, no badge', roiBadge(undefined), null],
  ])('%s', (_, badge, expected) => {
    expect(badge).toEqual(expected);
  });
});

describe('allowance suffixes', () => {
  const limited = toFeatureUsageMap({
    featureUsage: [{ featureName: 'messageCredit', limit: 2000, isUnlimited: false }],
  });
  const unlimited = toFeatureUsageMap({
    featureUsage: [{ featureName: 'messageCredit', limit: -1, isUnlimited: true }],
  });

  it.each<[string, number | undefined, FeatureUsageMap | undefined, string | null]>([
    ['the bot’s unlimited allowance', -1, limited, '/ Unlimited'],
    ['the bot’s own allowance first', 3000, limited, '/ 3,000'],
    ['the account’s credits when the bot has none', 0, limited, '/ 2,000'],
    ['the account’s unlimited credits', undefined, unlimited, '/ Unlimited'],
    ['nothing to say', 0, undefined, null],
  ])('messages: %s', (_, total, usage, suffix) => {
    expect(messagesSuffix(total, usage)).toBe(suffix);
  });

  it('training shows only its own limit', () => {
    expect([-1, 1_000_000, 0, undefined].map(trainingSuffix)).toEqual(['/ Unlimited', '/ 1,000,000', null, null]);
  });
});

it.each<[number | undefined, string]>([
  [45.4, '45s'],
  [245, '4m 5s'],
  [240, '4m'],
  [8100, '2h 15m'],
  [10800, '3h'],
  [0, '0s'],
  [-3, '0s'],
  [Number.NaN, '0s'],
  [undefined, '0s'],
])('formatHandleTime(%s) is %j', (seconds, text) => {
  expect(formatHandleTime(seconds)).toBe(text);
});

it('writes money in US English without decimals, and "$" for a code that is no currency', () => {
  expect(moneyText(1250.4, 'USD')).toBe('$1,250');
  expect(moneyText(1250.4, 'EUR')).toBe('€1,250');
  expect(moneyText(1250.6, 'dollars')).toBe('$1,251');
  expect(countText(undefined)).toBe('0');
  expect(countText(12345)).toBe('12,345');
});
