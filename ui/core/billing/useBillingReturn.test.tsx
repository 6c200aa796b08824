import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test/fakeBridge';
import { refreshOn, registeredFor } from '../queries/refresh';
import { useBillingReturn } from './useBillingReturn';

// Two folders' registrations, as their api.ts modules make them.
refreshOn('billingReturn', ['chatbots'], ['feature-usage']);
const BILLING_RELATED_KEYS = registeredFor('billingReturn');

function setup() {
  const bridge = installFakeBridge();
  const client = new QueryClient();
  const invalidate = vi.spyOn(client, 'invalidateQueries').mockResolvedValue(undefined);
  const showToast = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const view = renderHook(() => useBillingReturn(showToast, true), { wrapper });
  // One reload pass is one invalidation per billing-related key.
  const passes = () => invalidate.mock.calls.length / BILLING_RELATED_KEYS.length;
  return { bridge, invalidate, showToast, view, passes };
}

describe('useBillingReturn', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('reloads every billing key now and after 4, 10 and 20 seconds, with the success toast', () => {
    const { bridge, invalidate, showToast, passes } = setup();
    act(() => {
      bridge.emit('billing:return', 'success');
    });
    expect(invalidate.mock.calls.map(([filters]) => filters?.queryKey)).toEqual(BILLING_RELATED_KEYS);
    expect(showToast).toHaveBeenCalledWith({
      title: 'Payment complete',
      message: 'Your subscription is updating — plan and limits refresh automatically.',
      color: 'green',
    });
    const timeline: [number, number][] = [
      [3999, 1],
      [1, 2],
      [6000, 3],
      [10000, 4],
      [60000, 4],
    ];
    for (const [advance, expected] of timeline) {
      act(() => {
        vi.advanceTimersByTime(advance);
      });
      expect(passes()).toBe(expected);
    }
  });

  it.each([
    { payload: 'portal', toast: false, passes: 4 },
    { payload: 'suc%63ess', toast: false, passes: 4 },
    { payload: 'canceled', toast: true, passes: 1 },
  ])('$payload: $passes reload passes', ({ payload, toast, passes: expected }) => {
    const { bridge, showToast, passes } = setup();
    act(() => {
      bridge.emit('billing:return', payload);
      vi.advanceTimersByTime(30000);
    });
    expect(passes()).toBe(expected);
    if (toast) {
      expect(showToast).toHaveBeenCalledWith({
        title: 'Checkout canceled',
        message: 'No changes were made to your plan.',
        color: 'yellow',
      });
    } else {
      expect(showToast).not.toHaveBeenCalled();
    }
  });

  it('a newer return cancels the older one’s pending reloads, and so does unmounting', () => {
    const { bridge, passes, view } = setup();
    act(() => {
      bridge.emit('billing:return', 'success');
      vi.advanceTimersByTime(5000); // the 4 s reload ran
      bridge.emit('billing:return', 'canceled');
      vi.advanceTimersByTime(30000);
    });
    expect(passes()).toBe(3); // now, at 4 s, and the canceled return's own pass

    act(() => {
      bridge.emit('billing:return', 'portal');
    });
    view.unmount();
    act(() => {
      vi.advanceTimersByTime(30000);
    });
    expect(passes()).toBe(4);
    expect(bridge.unlisten).toHaveBeenCalled();
  });
});
