import type { Citation, FinalEvent } from '../types';

/** What a reader does with the events of one reply. */
export interface StreamEventHandlers {
  onChunk: (text: string) => void;
  onTrace?: (trace: unknown) => void;
  onFinal?: (final: FinalEvent) => void;
}

/** How a stream ended: normally, or with an error event (whose text is given). */
export type StreamOutcome = { kind: 'ended' } | { kind: 'aborted' } | { kind: 'error'; message: string };

/**
 * Splits decoded text into lines. Keeps the unfinished tail between pushes;
 * only one slice is made per push, so a chunk holding thousands of lines
 * costs no more than splitting it once.
 */
export class LineSplitter {
  private pending = '';

  push(text: string, onLine: (line: string) => boolean): boolean {
    const buffer = this.pending === '' ? text : this.pending + text;
    let start = 0;
    for (let end = buffer.indexOf('\n', start); end !== -1; end = buffer.indexOf('\n', start)) {
      const line = buffer.slice(start, end);
      start = end + 1;
      if (!onLine(line)) {
        this.pending = buffer.slice(start);
        return false;
      }
    }
    this.pending = start === 0 ? buffer : buffer.slice(start);
    return true;
  }

  /** The unfinished last piece, which a stream may end without a line feed. */
  takeRest(): string {
    const rest = this.pending;
    this.pending = '';
    return rest;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The text an error event shows to the user. */
export function errorEventMessage(event: Record<string, unknown>): string {
  const details = event.errorDetails;
  if (isRecord(details) && typeof details.messageEndUser === 'string' && details.messageEndUser !== '') {
    return details.messageEndUser;
  }
  return typeof event.error === 'string' ? event.error : JSON.stringify(event.error);
}

/**
 * Handles one line of the reply stream. Returns the error text when the line
 * is an error event, else null. Blank and non-JSON lines are skipped.
 */
export function handleLine(rawLine: string, handlers: StreamEventHandlers): string | null {
  const line = rawLine.trim();
  if (line === '') return null;
  let event: unknown;
  try {
    event = JSON.parse(line);
  } catch {
    return null;
  }
  if (!isRecord(event)) return null;
  if (event.error !== undefined && event.error !== null && event.error !== false) return errorEventMessage(event);
  if (event.trace !== undefined) handlers.onTrace?.(event.trace);
  if (typeof event.content === 'string' && event.content !== '') handlers.onChunk(event.content);
  if (event.isComplete === true) {
    const citations = Array.isArray(event.citations) ? (event.citations as Citation[]) : [];
    const messageId = typeof event.messageId === 'string' ? event.messageId : undefined;
    handlers.onFinal?.({ citations, messageId });
  }
  return null;
}

/**
 * Reads a newline-delimited JSON reply body to its end, or to its first error
 * event. `onFirstRead` runs once, when the first read returns (with data or
 * with the end), so the caller can stop its buffering timer. An abort of
 * `signal` ends the reading at once ("aborted"), whether or not the body
 * itself is errored by the abort: the caller must never hear of events after it.
 */
export async function readReplyStream(
  body: ReadableStream<Uint8Array>,
  handlers: StreamEventHandlers,
  onFirstRead?: () => void,
  signal?: AbortSignal,
): Promise<StreamOutcome> {
  const reader = body.getReader();
  const onAbort = () => {
    reader.cancel().catch(() => undefined);
  };
  signal?.addEventListener('abort', onAbort);
  // Stream mode holds back a multi-byte character split across two chunks.
  const decoder = new TextDecoder('utf-8');
  const splitter = new LineSplitter();
  let errorMessage: string | null = null;
  const onLine = (line: string): boolean => {
    errorMessage = handleLine(line, handlers);
    return errorMessage === null;
  };
  let first = true;
  const stop = async (): Promise<StreamOutcome> => {
    // Nothing after an error event is read; let the server know.
    await reader.cancel().catch(() => undefined);
    return { kind: 'error', message: errorMessage ?? '' };
  };
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (signal?.aborted === true) return { kind: 'aborted' };
      if (first) {
        first = false;
        onFirstRead?.();
      }
      if (done) break;
      // Chunks from another realm (jsdom) are not `instanceof Uint8Array`; the decoder takes any view.
      if (!splitter.push(decoder.decode(value, { stream: true }), onLine)) {
        return await stop();
      }
    }
    const tail = decoder.decode();
    if (tail !== '' && !splitter.push(tail, onLine)) return await stop();
    const rest = splitter.takeRest();
    if (rest.trim() !== '' && !onLine(rest)) return await stop();
    return { kind: 'ended' };
  } finally {
    signal?.removeEventListener('abort', onAbort);
    reader.releaseLock();
  }
}
