import { ApiError } from '../../core/api/ApiError';

export interface DocumentStatus {
  processingStatus: string;
  processingProgress?: number;
}

export interface FollowUpdate {
  status: string;
  progress: number;
}

export interface FollowCallbacks {
  fetchStatus: () => Promise<DocumentStatus>;
  onUpdate: (update: FollowUpdate) => void;
  /** The document left the processing map without a final status (gave up). */
  onDropped: () => void;
  onFailed: () => void;
}

export const MAX_ATTEMPTS = 300;
export const MAX_CONSECUTIVE_ERRORS = 30;
const POLL_MS = 1000;
const MAX_BACKOFF_MS = 5000;

/** Wait after the given number of consecutive errors. */
export function backoffDelay(consecutiveErrors: number): number {
  return Math.min(POLL_MS * 2 ** consecutiveErrors, MAX_BACKOFF_MS);
}

/** A missing, forbidden or not-yet-visible document is not a sign of a broken connection. */
function countsAsError(error: unknown): boolean {
  return !(error instanceof ApiError && (error.code === 401 || error.code === 403 || error.code === 404));
}

/**
 * Follows one uploaded document until it is processed or failed, polling every
 * second and backing off after errors. Returns a stop function.
 */
export function followDocument(callbacks: FollowCallbacks): () => void {
  let attempts = 0;
  let consecutiveErrors = 0;
  let lastProgress = 0;
  let stopped = false;
  // Read through a function: `stop` may flip the flag while a request is awaited.
  const isStopped = () => stopped;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const schedule = (delay: number) => {
    if (!stopped) timer = setTimeout(() => void poll(), delay);
  };

  const poll = async () => {
    if (stopped) return;
    if (attempts >= MAX_ATTEMPTS) {
      stopped = true;
      callbacks.onDropped();
      return;
    }
    try {
      const status = await callbacks.fetchStatus();
      if (isStopped()) return;
      consecutiveErrors = 0;
      const state = status.processingStatus;
      if (state === 'completed' || state === 'failed') {
        stopped = true;
        callbacks.onUpdate({ status: state, progress: state === 'completed' ? 100 : lastProgress });
        if (state === 'failed') callbacks.onFailed();
        return;
      }
      lastProgress = typeof status.processingProgress === 'number' ? status.processingProgress : lastProgress;
      callbacks.onUpdate({ status: state, progress: lastProgress });
      attempts += 1;
      schedule(POLL_MS);
    } catch (error) {
      if (isStopped()) return;
      if (countsAsError(error)) {
        consecutiveErrors += 1;
        if (consecutiveErrors >= MAX_CONSECUTIVE_ERRORS) {
          stopped = true;
          callbacks.onDropped();
          return;
        }
      }
      attempts += 1;
      schedule(backoffDelay(consecutiveErrors));
    }
  };

  void poll();
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
