import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { config } from '../../core/config';
import { listenDuringTests, server } from '../../test/server';
import { useHandoffInbox } from './useHandoffInbox';

listenDuringTests();

/** Lets the mocked answers arrive, moving the fake clock by a few milliseconds at a time. */
async function until(condition: () => boolean) {
  for (let step = 0; step < 100 && !condition(); step += 1) {
    await act(() => vi.advanceTimersByTimeAsync(5));
  }
  expect(condition()).toBe(true);
}

beforeEach(() => {
  // Only the timers: the mocked network still answers on its own.
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
});
afterEach(() => {
  vi.useRealTimers();
});

it('reloads the list every 8 s while the selected request is open and every 20 s once it is closed', async () => {
  let listCalls = 0;
  server.use(
    http.get(`${config.apiBase}/handoff`, () => {
      listCalls += 1;
      return HttpResponse.json({
        data: {
          handoffRequests: [
            { id: 'open', status: 'PENDING', createdAt: '2026-01-01T00:00:00Z' },
            { id: 'done', status: 'RESOLVED', createdAt: '2026-01-01T00:00:00Z' },
          ],
        },
      });
    }),
    http.get(`${config.apiBase}/handoff/analytics`, () => HttpResponse.json({ data: {} })),
    http.get(`${config.apiBase}/chatbot/bot/handoff-settings`, () => HttpResponse.json({ data: { settings: {} } })),
  );
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const { result, rerender } = renderHook(({ selected }) => useHandoffInbox('bot', '', '', selected), {
    wrapper,
    initialProps: { selected: 'open' },
  });
  await until(() => result.current.list.isSuccess);
  expect(listCalls).toBe(1);

  await act(() => vi.advanceTimersByTimeAsync(8000));
  await until(() => listCalls === 2);

  rerender({ selected: 'done' });
  await act(() => vi.advanceTimersByTimeAsync(8000));
  expect(listCalls).toBe(2);
  await act(() => vi.advanceTimersByTimeAsync(12000));
  await until(() => listCalls === 3);
});
