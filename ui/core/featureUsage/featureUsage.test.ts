import { expect, it } from 'vitest';
import { toFeatureUsageMap } from './featureUsage';

it('keys the entries by feature name, dropping nameless ones and reading odd numbers as 0', () => {
  const map = toFeatureUsageMap({
    featureUsage: [
      { featureName: 'chatBot', used: 2, limit: 5, isUnlimited: false },
      { featureName: 'privateChatbots', used: 'x', limit: -1, isUnlimited: true },
      { used: 1, limit: 1 },
      { featureName: '', used: 1 },
      null,
    ],
  });
  expect([...map.keys()]).toEqual(['chatBot', 'privateChatbots']);
  expect(map.get('privateChatbots')).toEqual({ featureName: 'privateChatbots', used: 0, limit: -1, isUnlimited: true });
  expect(toFeatureUsageMap({}).size).toBe(0);
  expect(toFeatureUsageMap(null).size).toBe(0);
});
