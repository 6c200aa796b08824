import { describe, expect, it } from 'vitest';
import { toFeatureUsageMap } from '../core/featureUsage/featureUsage';
import {
  allocationError,
  allocationRange,
  botAllocation,
  canAddChatbot,
  canSubmitNewBot,
  poolOf,
  privateSlotsLeft,
} from './allocation';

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
    expect(canSubmitNewBot(ok)).toBe(true);
    expect(canSubmitNewBot({ ...ok, name: '   ' })).toBe(false);
    expect(canSubmitNewBot({ ...ok, limit: null })).toBe(false);
    expect(canSubmitNewBot({ ...ok, limit: 0 })).toBe(false);
    expect(canSubmitNewBot({ ...ok, limit: 51 })).toBe(false);
    expect(canSubmitNewBot({ ...ok, busy: true })).toBe(false);
    expect(canSubmitNewBot({ ...ok, pool: { unlimited: false, available: 0 }, limit: 0 })).toBe(false);
    expect(canSubmitNewBot({ ...ok, pool: { unlimited: true, available: 0 }, limit: 1_000_000 })).toBe(true);
  });
});

describe('message allocation of one bot', () => {
  const allocation = { totalCredits: 1000, availableCredits: 200, bots: [{ id: 'a', used: 40, limit: 100 }] };

  it('starts a bot without an entry at 0 used and 0 allocated', () => {
    expect(botAllocation(allocation, 'a')).toEqual({ present: true, used: 40, limit: 100 });
    expect(botAllocation(allocation, 'b')).toEqual({ present: false, used: 0, limit: 0 });
  });

  it('accepts the used count itself, refuses below it and above share plus pool', () => {
    const range = allocationRange(poolOf(allocation), 40, 100);
    expect(range).toEqual({ min: 40, max: 300 });
    expect(allocationError(40, range)).toBeNull();
    expect(allocationError(300, range)).toBeNull();
    expect(allocationError(null, range)).toBe('Allocation is required');
    expect(allocationError(39, range)).toBe('Allocation cannot be below messages already used (40)');
    expect(allocationError(301, range)).toBe('Allocation cannot exceed available credits (maximum: 300)');
    const unlimited = allocationRange({ unlimited: true, available: 0 }, 1500, 2000);
    expect(unlimited).toEqual({ min: 1500, max: null });
    expect(allocationError(10_000_000, unlimited)).toBeNull();
    expect(allocationError(1499, unlimited)).toBe('Allocation cannot be below messages already used (1,500)');
  });
});
