import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IDLE_LOCK_KEY, readIdleMinutes } from './idleLock';
import { useIdleLock } from './useIdleLock';

describe('readIdleMinutes', () => {
  it.each([
    ['15', 15],
    ['10abc', 10],
    ['0', 0],
    ['-5', 0],
    ['abc', 0],
    [null, 0],
  ])('%s → %s', (stored, minutes) => {
    if (stored !== null) window.localStorage.setItem(IDLE_LOCK_KEY, stored);
    expect(readIdleMinutes()).toBe(minutes);
  });
});

describe('useIdleLock', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const minutes = (count: number) => {
    act(() => {
      vi.advanceTimersByTime(count * 60_000);
    });
  };

  it('fires after the period without input; input one second before the deadline postpones it by the full period', () => {
    const onIdle = vi.fn();
    renderHook(() => {
      useIdleLock(15, true, onIdle);
    });
    act(() => {
      vi.advanceTimersByTime(15 * 60_000 - 1000);
      window.dispatchEvent(new MouseEvent('mousemove'));
    });
    minutes(14);
    expect(onIdle).not.toHaveBeenCalled();
    minutes(1);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['off', 0, true],
    ['not signed in', 15, false],
  ])('does nothing when %s', (_label, period, active) => {
    const onIdle = vi.fn();
    renderHook(() => {
      useIdleLock(period, active, onIdle);
    });
    minutes(60);
    expect(onIdle).not.toHaveBeenCalled();
  });

  it('re-arms with new minutes and stops when the session ends', () => {
    const onIdle = vi.fn();
    const { rerender } = renderHook(
      ({ period, active }) => {
        useIdleLock(period, active, onIdle);
      },
      { initialProps: { period: 15, active: true } },
    );
    minutes(10);
    rerender({ period: 5, active: true });
    minutes(5);
    expect(onIdle).toHaveBeenCalledTimes(1);
    rerender({ period: 5, active: false });
    minutes(30);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });
});
