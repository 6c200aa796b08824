import { errorBodyMessage } from '../../core/api/ApiError';
import type { ReachabilityReporter } from '../../core/api/ApiClient';
import { readReplyStream } from './streamReader';
import type { FinalEvent } from '../types';

export interface ReplyCallbacks {
  onChunk: (text: string) => void;
  onTrace?: (trace: unknown) => void;
  onDegraded?: () => void;
  onFinal?: (final: FinalEvent) => void;
  onComplete: () => void;
  onError: (message: string) => void;
  /**
   * The connection broke, or went silent for too long, before the answer
   * ended; without this callback `onError` hears of it.
   */
  onConnectionLost?: (message: string) => void;
}

export interface ReplyRequest {
  baseUrl: string;
  getAccessToken: () => Promise<string | null>;
  chatbotId: string;
  body: { message: string; conversationId: string };
  signal: AbortSignal;
  /** How long the head may stand without a byte of the answer before `onDegraded`. */
  degradedAfterMs?: number;
  /** Told whether the backend answered, for the connection state. */
  reachability?: ReachabilityReporter;
}

export const SESSION_EXPIRED_TEXT = 'Your session has expired. Please log in again.';
export const BUFFERING_AFTER_MS = 12_000;
/** The response head comes before the answer is thought out; a backend silent this long is not there. */
export const REPLY_HEAD_TIMEOUT_MS = 30_000;
/** Past the buffering notice, silence this long (no event at all) means the answer will not come. */
export const REPLY_SILENCE_LIMIT_MS = 90_000;
export const CONNECTION_LOST_TEXT = 'Connection lost';

async function refusalMessage(response: Response): Promise<string> {
  const fallback = `Request failed (${String(response.status)})`;
  try {
    const body: unknown = await response.json();
    const message = typeof body === 'object' && body !== null && 'message' in body ? body.message : undefined;
    const usable = (typeof message === 'string' && message !== '') || (Array.isArray(message) && message.length > 0);
    return usable ? errorBodyMessage(body) : fallback;
  } catch {
    return fallback;
  }
}

function isAbort(error: unknown): boolean {
  return typeof error === 'object' && error !== null && 'name' in error && error.name === 'AbortError';
}

/**
 * Runs one reply: posts the question straight to the backend (a stream cannot
 * go through the JSON client) and feeds the events to the callbacks. Resolves
 * when the reply is over, whatever the outcome; an abort ends silently.
 */
export async function requestReply(request: ReplyRequest, callbacks: ReplyCallbacks): Promise<void> {
  const token = await request.getAccessToken();
  if (token === null) {
    callbacks.onError(SESSION_EXPIRED_TEXT);
    return;
  }
  let timer: ReturnType<typeof setTimeout> | undefined;
  const clearTimer = () => {
    clearTimeout(timer);
    timer = undefined;
  };
  // Our own abort, so that a silent backend can be given up on without
  // taking it for the caller's abort, which ends quietly.
  const local = new AbortController();
  const stall = { silent: false };
  let watchdog: ReturnType<typeof setTimeout> | undefined;
  const watch = (ms: number) => {
    clearTimeout(watchdog);
    watchdog = setTimeout(() => {
      stall.silent = true;
      local.abort();
    }, ms);
  };
  const forwardAbort = () => {
    clearTimer();
    local.abort();
  };
  request.signal.addEventListener('abort', forwardAbort);
  const lost = (message: string) => {
    request.reachability?.reportFailure();
    (callbacks.onConnectionLost ?? callbacks.onError)(message);
  };
  const alive = <A extends unknown[]>(handler: ((...args: A) => void) | undefined) =>
    handler &&
    ((...args: A) => {
      watch(REPLY_SILENCE_LIMIT_MS);
      handler(...args);
    });
  try {
    watch(REPLY_HEAD_TIMEOUT_MS);
    const response = await fetch(`${request.baseUrl}/chatbot/${encodeURIComponent(request.chatbotId)}/message-stream`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify(request.body),
      signal: local.signal,
    });
    request.reachability?.reportAnswer();
    if (!response.ok || response.body === null) {
      callbacks.onError(await refusalMessage(response));
      return;
    }
    if (callbacks.onDegraded) {
      const onDegraded = callbacks.onDegraded;
      timer = setTimeout(onDegraded, request.degradedAfterMs ?? BUFFERING_AFTER_MS);
    }
    watch(REPLY_SILENCE_LIMIT_MS);
    const handlers = {
      onChunk: alive(callbacks.onChunk) ?? callbacks.onChunk,
      onTrace: alive(callbacks.onTrace),
      onFinal: alive(callbacks.onFinal),
    };
    const outcome = await readReplyStream(response.body, handlers, clearTimer, local.signal);
    if (outcome.kind === 'aborted') {
      if (stall.silent && !request.signal.aborted) lost(CONNECTION_LOST_TEXT);
      return;
    }
    if (outcome.kind === 'error') {
      callbacks.onError(outcome.message);
      return;
    }
    callbacks.onComplete();
  } catch (error) {
    if (request.signal.aborted) return;
    if (stall.silent || isAbort(error)) {
      lost(CONNECTION_LOST_TEXT);
      return;
    }
    lost(error instanceof Error && error.message !== '' ? error.message : CONNECTION_LOST_TEXT);
  } finally {
    clearTimer();
    clearTimeout(watchdog);
    request.signal.removeEventListener('abort', forwardAbort);
  }
}
