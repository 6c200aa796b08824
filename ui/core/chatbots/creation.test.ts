import { describe, expect, it } from 'vitest';
import { toFeatureUsageMap } from '../featureUsage/featureUsage';
import { canAddChatbot, canSubmitNewChatbot, poolOf, privateSlotsLeft } from './creation';

const features = (entries: object[]) => toFeatureUsageMap({ featureUsage: entries });

describe('plan limits', () => {
  it.each([
    ['no entry', [], true],
    ['room left', [{ featureName: 'chatBot', used: 2, limit: 3 }], true],
    ['full', [{ featureName: 'chatBot', used: 3, limit: 3 }], false],
    ['over', [{ featureName: 'chatBot', used: 4, limit: 3 }], false],
    ['limit -1', [{ featureName: 'chatBot', used: 9, limit: -1 }], true],
    ['flagged unlimited', [{ featureName: 'chatBot', used: 9, limit: 0, isUnlimited: true }], true],
  ])('chatbot creation with %s: %s', (_name, entries, allowed) => {
    expect(canAddChatbot(features(entries))).toBe(allowed);
  });

  it('counts private slots, unlimited when the entry is missing or uncapped', () => {
    expect(privateSlotsLeft(features([]))).toBe(-1);
    expect(privateSlotsLeft(features([{ featureName: 'privateChatbots', used: 1, limit: -1 }]))).toBe(-1);
    expect(privateSlotsLeft(features([{ featureName: 'privateChatbots', used: 1, limit: 2 }]))).toBe(1);
    expect(privateSlotsLeft(features([{ featureName: 'privateChatbots', used: 3, limit: 2 }]))).toBe(0);
  });
});

describe('pool', () => {
  it('treats total -1 as unlimited and negative availability as 0', () => {
    expect(poolOf({ totalCredits: -1, availableCredits: -1 })).toEqual({ unlimited: true, available: 0 });
    expect(poolOf({ totalCredits: 100, availableCredits: -5 })).toEqual({ unlimited: false, available: 0 });
    expect(poolOf(undefined)).toEqual({ unlimited: false, available: 0 });
  });

  it('enables creation only for a named bot with a limit the pool can give', () => {
    const limited = { unlimited: false, available: 50 };
    const ok = { name: ' Bot ', limit: 50, pool: limited, busy: false };
    expect(canSubmitNewChatbot(ok)).toBe(true);
    expect(canSubmitNewChatbot({ ...ok, name: '   ' })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, limit: null })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, limit: 0 })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, limit: 51 })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, busy: true })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, pool: { unlimited: false, available: 0 }, limit: 0 })).toBe(false);
    expect(canSubmitNewChatbot({ ...ok, pool: { unlimited: true, available: 0 }, limit: 1_000_000 })).toBe(true);
  });
});
