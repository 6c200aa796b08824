import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { REPLY_HEAD_TIMEOUT_MS, REPLY_SILENCE_LIMIT_MS, requestReply, type ReplyCallbacks } from './replyRequest';

const encoder = new TextEncoder();

/** A body whose chunks the test releases one by one. */
function controlledBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({
    start(c) {
      controller = c;
    },
  });
  return {
    body,
    push: (text: string) => {
      controller.enqueue(encoder.encode(text));
    },
    end: () => {
      controller.close();
    },
    fail: () => {
      controller.error(new TypeError('network error'));
    },
  };
}

function callbacks() {
  const seen: string[] = [];
  const cb: ReplyCallbacks = {
    onChunk: (t) => seen.push(`chunk:${t}`),
    onDegraded: () => seen.push('degraded'),
    onFinal: (f) => seen.push(`final:${String(f.citations.length)}`),
    onComplete: () => seen.push('complete'),
    onError: (m) => seen.push(`error:${m}`),
    onConnectionLost: (m) => seen.push(`lost:${m}`),
  };
  return { seen, cb };
}

type FakeFetch = (url: string, init: RequestInit) => Promise<Response>;

function start(
  response: Response | Promise<Response> | FakeFetch,
  token: string | null = 'tok',
  signal = new AbortController().signal,
) {
  const fetchMock = vi.fn(typeof response === 'function' ? response : () => Promise.resolve(response));
  vi.stubGlobal('fetch', fetchMock);
  const { seen, cb } = callbacks();
  const done = requestReply(
    {
      baseUrl: 'http://api.test',
      getAccessToken: () => Promise.resolve(token),
      chatbotId: 'bot 1',
      body: { message: 'hi', conversationId: 'c1' },
      signal,
    },
    cb,
  );
  return { seen, done, fetchMock };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('requestReply', () => {
  it('posts the question with the bearer token and reports pieces, the final event and the end', async () => {
    const stream = controlledBody();
    const { seen, done, fetchMock } = start(new Response(stream.body));
    await vi.advanceTimersByTimeAsync(0);
    stream.push('{"content":"Hi"}\n{"isComplete":true,"citations":[{"source":"x","text":"t"}]}\n');
    stream.end();
    await done;
    expect(seen).toEqual(['chunk:Hi', 'final:1', 'complete']);
    expect(fetchMock).toHaveBeenCalledWith(
      'http://api.test/chatbot/bot%201/message-stream',
      expect.objectContaining({ method: 'POST' }),
    );
    const init = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(new Headers(init[1].headers).get('Authorization')).toBe('Bearer tok');
    expect(init[1].body).toBe('{"message":"hi","conversationId":"c1"}');
  });

  it('shows the buffering notice only when no byte arrives within 12 seconds of the head', async () => {
    const slow = controlledBody();
    const first = start(new Response(slow.body));
    await vi.advanceTimersByTimeAsync(11_999);
    expect(first.seen).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(first.seen).toEqual(['degraded']);
    slow.push('{"content":"late"}\n');
    slow.end();
    await first.done;

    const quick = controlledBody();
    const second = start(new Response(quick.body));
    await vi.advanceTimersByTimeAsync(5_000);
    quick.push('{"content":"a"}\n');
    await vi.advanceTimersByTimeAsync(20_000);
    quick.end();
    await second.done;
    expect(second.seen).toEqual(['chunk:a', 'complete']);
  });

  it.each([
    {
      name: 'a refusal with a message',
      response: () => Response.json({ message: 'Chat limit reached' }, { status: 403 }),
      error: 'Chat limit reached',
    },
    {
      name: 'a refusal without JSON',
      response: () => new Response('oops', { status: 502 }),
      error: 'Request failed (502)',
    },
    { name: 'no body', response: () => new Response(null, { status: 204 }), error: 'Request failed (204)' },
  ])('reports $name', async ({ response, error }) => {
    const { seen, done } = start(response());
    await done;
    expect(seen).toEqual([`error:${error}`]);
  });

  it('asks nothing without a token', async () => {
    const { seen, done, fetchMock } = start(new Response(''), null);
    await done;
    expect(seen).toEqual(['error:Your session has expired. Please log in again.']);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('reports an error event and a dropped connection, but not an abort', async () => {
    const withError = controlledBody();
    const a = start(new Response(withError.body));
    withError.push('{"content":"A"}\n{"error":"x","errorDetails":{"messageEndUser":"Try later"}}\n');
    await a.done;
    expect(a.seen).toEqual(['chunk:A', 'error:Try later']);

    const dropped = controlledBody();
    const b = start(new Response(dropped.body));
    await vi.advanceTimersByTimeAsync(0);
    dropped.push('{"content":"B"}\n');
    await vi.advanceTimersByTimeAsync(0);
    dropped.fail();
    await b.done;
    expect(b.seen).toEqual(['chunk:B', 'lost:network error']);

    const controller = new AbortController();
    const aborted = controlledBody();
    const c = start(new Response(aborted.body), 'tok', controller.signal);
    await vi.advanceTimersByTimeAsync(0);
    controller.abort();
    aborted.fail();
    await c.done;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(c.seen).toEqual([]);
  });

  it('gives up on a backend that goes silent, before the head or in the middle of the answer', async () => {
    // This backend takes the request and never answers; the fetch ends only when aborted.
    const a = start(
      (_url, init) =>
        new Promise((_resolve, reject) => {
          init.signal?.addEventListener('abort', () => {
            reject(new DOMException('aborted', 'AbortError'));
          });
        }),
    );
    await vi.advanceTimersByTimeAsync(REPLY_HEAD_TIMEOUT_MS - 1);
    expect(a.seen).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await a.done;
    expect(a.seen).toEqual(['lost:Connection lost']);

    const stalled = controlledBody();
    const b = start(new Response(stalled.body));
    await vi.advanceTimersByTimeAsync(0);
    stalled.push('{"content":"Half"}\n');
    await vi.advanceTimersByTimeAsync(REPLY_SILENCE_LIMIT_MS - 1);
    expect(b.seen).toEqual(['chunk:Half']);
    await vi.advanceTimersByTimeAsync(1);
    await b.done;
    expect(b.seen).toEqual(['chunk:Half', 'lost:Connection lost']);
  });
});
