import { onlineManager, QueryClient, QueryClientProvider, useQuery } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test/fakeBridge';
import { RESUMED_EVENT } from './connection';
import { Reachability } from './reachability';
import { useConnectionMonitor } from './useConnectionMonitor';

beforeEach(() => {
  vi.useFakeTimers();
  onlineManager.setOnline(true);
});
afterEach(() => {
  vi.useRealTimers();
});

/** The monitor and one query on screen, over a backend whose reachability the test sets. */
function setUp() {
  const bridge = installFakeBridge();
  let up = true;
  const probe = vi.fn(() => Promise.resolve(up));
  const reach = new Reachability({ probe, random: () => 0, heartbeatMs: 60_000 });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, refetchOnReconnect: 'always' } } });
  let count = 0;
  const fetchCount = vi.fn(() => Promise.resolve(++count));
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const view = renderHook(
    () => {
      useConnectionMonitor(true, reach);
      return useQuery({ queryKey: ['count'], queryFn: fetchCount, staleTime: Infinity });
    },
    { wrapper },
  );
  const setUp = (value: boolean) => {
    up = value;
  };
  const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
  return { reach, bridge, client, fetchCount, view, setBackendUp: setUp, settle, probe };
}

describe('useConnectionMonitor', () => {
  it('pauses queries while the backend is away and refetches what is shown once it answers again', async () => {
    const { reach, client, fetchCount, view, setBackendUp, settle } = setUp();
    await settle();
    expect(view.result.current.data).toBe(1);

    setBackendUp(false);
    act(() => {
      reach.reportFailure();
    });
    await settle();
    expect(reach.state.status).toBe('offline');
    expect(onlineManager.isOnline()).toBe(false);
    // Its promise settles only once the query may run again.
    act(() => {
      void view.result.current.refetch();
    });
    await settle();
    expect(client.getQueryState(['count'])?.fetchStatus).toBe('paused');
    expect(fetchCount).toHaveBeenCalledTimes(1);

    // The browser's own "online" event only makes us look again; the probe decides.
    act(() => {
      window.dispatchEvent(new Event('online'));
    });
    await settle();
    expect(onlineManager.isOnline()).toBe(false);

    setBackendUp(true);
    act(() => {
      window.dispatchEvent(new Event('offline'));
    });
    await settle();
    expect(onlineManager.isOnline()).toBe(true);
    expect(view.result.current.data).toBe(2);
    view.unmount();
  });

  it('after the machine wakes, looks at the backend and refetches what is shown even if it never left', async () => {
    const { bridge, fetchCount, view, settle, probe } = setUp();
    await settle();
    expect(fetchCount).toHaveBeenCalledTimes(1);
    act(() => {
      bridge.emit(RESUMED_EVENT, null);
    });
    await settle();
    expect(probe).toHaveBeenCalledTimes(1);
    expect(fetchCount).toHaveBeenCalledTimes(2);
    view.unmount();
    expect(onlineManager.isOnline()).toBe(true);
  });
});
