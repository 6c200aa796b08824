import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { config } from '../../core/config';
import { listenDuringTests, server } from '../../test/server';
import type { Conversation } from '../types';
import { useChatlogs } from './useChatlogs';
import { useTranscriptTranslation } from './useTranscriptTranslation';

listenDuringTests();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
});
afterEach(() => {
  vi.useRealTimers();
});

/** Lets the mocked answers arrive, moving the fake clock a few milliseconds at a time. */
async function until(condition: () => boolean) {
  for (let step = 0; step < 100 && !condition(); step += 1) {
    await act(() => vi.advanceTimersByTimeAsync(5));
  }
  expect(condition()).toBe(true);
}

function wrapper() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
}

const row = (status: string): Conversation => ({
  id: 'c1',
  chatbotId: 'bot',
  isPinned: false,
  createdAt: '2026-01-01T00:00:00Z',
  messages: [],
  translationStatus: status,
});

it('refreshes the list every 3 s while a listed conversation translates, and stops once none does', async () => {
  const statuses = ['TRANSLATING', 'TRANSLATING', 'TRANSLATED'];
  let calls = 0;
  server.use(
    http.get(`${config.apiBase}/conversations`, () => {
      const status = statuses[Math.min(calls, statuses.length - 1)] ?? 'TRANSLATED';
      calls += 1;
      return HttpResponse.json({ data: { docs: [row(status)], pagination: { hasNextPage: false, totalDocs: 1 } } });
    }),
  );
  const { result } = renderHook(() => useChatlogs('bot', '', 'Custom', '', ''), { wrapper: wrapper() });
  await until(() => result.current.isSuccess);
  await act(() => vi.advanceTimersByTimeAsync(3000));
  await until(() => calls === 2);
  await act(() => vi.advanceTimersByTimeAsync(3000));
  await until(() => calls === 3);
  expect(result.current.data?.pages[0]?.docs[0]?.translationStatus).toBe('TRANSLATED');
  await act(() => vi.advanceTimersByTimeAsync(30_000));
  expect(calls).toBe(3);
});

it('follows a started translation every 2.5 s until it is done, then shows it', async () => {
  const answers = ['TRANSLATING', 'TRANSLATED'];
  let statusCalls = 0;
  let started: unknown = null;
  server.use(
    http.post(`${config.apiBase}/translation/translate`, async ({ request }) => {
      started = await request.json();
      return HttpResponse.json({ data: {} });
    }),
    http.get(`${config.apiBase}/translation/status/c1`, () => {
      const status = answers[Math.min(statusCalls, answers.length - 1)];
      statusCalls += 1;
      return HttpResponse.json({ data: { status: { translationStatus: status } } });
    }),
  );
  const lines = [{ id: 'm', isUser: true, text: 'Hola', cited: false, createdAt: '' }];
  const { result } = renderHook(() => useTranscriptTranslation('bot', 'c1', row('ORIGINAL'), lines, true), {
    wrapper: wrapper(),
  });
  expect(result.current.label).toBe('Translate');
  act(() => {
    result.current.onClick();
  });
  expect(result.current.label).toBe('Translating…');
  await until(() => statusCalls === 1);
  expect(started).toEqual({
    conversationIds: ['c1'],
    chatbotId: 'bot',
    language: 'English',
    isSelectAll: false,
    excludeIds: [],
  });

  await act(() => vi.advanceTimersByTimeAsync(2500));
  await until(() => statusCalls === 2);
  await until(() => !result.current.translating);
  await act(() => vi.advanceTimersByTimeAsync(20_000));
  expect(statusCalls).toBe(2);
});

it('opens a translated conversation on the original and flips to the translation on request', () => {
  const lines = [{ id: 'm', isUser: true, text: 'Hola', translated: 'Hello', cited: false, createdAt: '' }];
  const { result } = renderHook(() => useTranscriptTranslation('bot', 'c1', row('TRANSLATED'), lines, false), {
    wrapper: wrapper(),
  });
  expect(result.current).toMatchObject({ label: 'Show translation', showing: false, disabled: false });
  act(() => {
    result.current.onClick();
  });
  expect(result.current).toMatchObject({ label: 'Show original', showing: true });
});
