import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TokenManager } from '../auth/tokenManager';
import { ApiClient } from './ApiClient';
import { ApiError } from './ApiError';
import { NetworkError, TIMED_OUT_MESSAGE, UNREACHABLE_MESSAGE } from './NetworkError';

/** A fetch that never answers on its own, but gives up when its signal aborts, as the real one does. */
function hangingFetch(_url: string, init: RequestInit): Promise<Response> {
  return new Promise((_resolve, reject) => {
    init.signal?.addEventListener('abort', () => {
      reject(new DOMException('The operation was aborted.', 'AbortError'));
    });
  });
}

function clientWith(fetchImpl: (url: string, init: RequestInit) => Promise<Response>) {
  vi.stubGlobal('fetch', vi.fn(fetchImpl));
  const reachability = { reportAnswer: vi.fn(), reportFailure: vi.fn() };
  const tokens = new TokenManager({ inShell: false, apiBase: 'http://backend.test' });
  const api = new ApiClient('http://backend.test', tokens, { timeoutMs: 1_000, uploadTimeoutMs: 5_000, reachability });
  return { api, reachability };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('requests that get no answer', () => {
  it.each([
    { name: 'no answer in time', fetchImpl: hangingFetch, wait: 1_000, message: TIMED_OUT_MESSAGE, timedOut: true },
    {
      name: 'a refused connection',
      fetchImpl: () => Promise.reject(new TypeError('Load failed')),
      wait: 0,
      message: UNREACHABLE_MESSAGE,
      timedOut: false,
    },
  ])('$name fails with words the user can act on and tells the connection state', async (row) => {
    const { api, reachability } = clientWith(row.fetchImpl);
    const failure = api.get('/things');
    const caught = failure.catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(row.wait);
    const error = await caught;
    expect(error).toBeInstanceOf(NetworkError);
    expect(error).toMatchObject({ message: row.message, timedOut: row.timedOut });
    expect(reachability.reportFailure).toHaveBeenCalledTimes(1);
    expect(reachability.reportAnswer).not.toHaveBeenCalled();
  });

  it('gives an upload the longer time', async () => {
    const { api } = clientWith(hangingFetch);
    const caught = api.post('/upload', new FormData(), { hasFiles: true }).catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(4_999);
    let settled = false;
    void caught.then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await caught).toMatchObject({ timedOut: true });
  });

  it('counts any HTTP answer, an error status too, as the backend being there', async () => {
    const { api, reachability } = clientWith(() =>
      Promise.resolve(Response.json({ message: 'Boom' }, { status: 500 })),
    );
    await expect(api.get('/things')).rejects.toBeInstanceOf(ApiError);
    expect(reachability.reportAnswer).toHaveBeenCalledTimes(1);
    expect(reachability.reportFailure).not.toHaveBeenCalled();
  });

  it('times only the head of a raw answer: a long download is read to its end', async () => {
    let push!: ReadableStreamDefaultController<Uint8Array>;
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        push = controller;
      },
    });
    const { api } = clientWith((_url, init) => {
      init.signal?.addEventListener('abort', () => {
        push.error(new DOMException('aborted', 'AbortError'));
      });
      return Promise.resolve(new Response(body));
    });
    const response = await api.getRaw('/export.csv');
    await vi.advanceTimersByTimeAsync(10_000);
    push.enqueue(new TextEncoder().encode('a,b'));
    push.close();
    expect(await response.text()).toBe('a,b');
  });
});
