import { errorBodyMessage } from '../../core/api/ApiError';
import { readReplyStream } from './streamReader';
import type { FinalEvent } from '../types';

export interface ReplyCallbacks {
  onChunk: (text: string) => void;
  onTrace?: (trace: unknown) => void;
  onDegraded?: () => void;
  onFinal?: (final: FinalEvent) => void;
  onComplete: () => void;
  onError: (message: string) => void;
}

export interface ReplyRequest {
  baseUrl: string;
  getAccessToken: () => Promise<string | null>;
  chatbotId: string;
  body: { message: string; conversationId: string };
  signal: AbortSignal;
  /** How long the head may stand without a byte of the answer before `onDegraded`. */
  degradedAfterMs?: number;
}

export const SESSION_EXPIRED_TEXT = 'Your session has expired. Please log in again.';
export const BUFFERING_AFTER_MS = 12_000;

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
  request.signal.addEventListener('abort', clearTimer);
  try {
    const response = await fetch(`${request.baseUrl}/chatbot/${encodeURIComponent(request.chatbotId)}/message-stream`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify(request.body),
      signal: request.signal,
    });
    if (!response.ok || response.body === null) {
      callbacks.onError(await refusalMessage(response));
      return;
    }
    if (callbacks.onDegraded) {
      const onDegraded = callbacks.onDegraded;
      timer = setTimeout(onDegraded, request.degradedAfterMs ?? BUFFERING_AFTER_MS);
    }
    const outcome = await readReplyStream(response.body, callbacks, clearTimer, request.signal);
    if (outcome.kind === 'aborted') return;
    if (outcome.kind === 'error') {
      callbacks.onError(outcome.message);
      return;
    }
    callbacks.onComplete();
  } catch (error) {
    if (isAbort(error) || request.signal.aborted) return;
    const message = error instanceof Error && error.message !== '' ? error.message : 'Connection lost';
    callbacks.onError(message);
  } finally {
    clearTimer();
    request.signal.removeEventListener('abort', clearTimer);
  }
}
