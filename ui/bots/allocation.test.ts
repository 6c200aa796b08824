import { describe, expect, it } from 'vitest';
import { poolOf } from '../core/chatbots/creation';
import { allocationError, allocationRange, chatbotAllocation } from './allocation';

describe('message allocation of one bot', () => {
  const allocation = { totalCredits: 1000, availableCredits: 200, bots: [{ id: 'a', used: 40, limit: 100 }] };

  it('starts a bot without an entry at 0 used and 0 allocated', () => {
    expect(chatbotAllocation(allocation, 'a')).toEqual({ present: true, used: 40, limit: 100 });
    expect(chatbotAllocation(allocation, 'b')).toEqual({ present: false, used: 0, limit: 0 });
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
