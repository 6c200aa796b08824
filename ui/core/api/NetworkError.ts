/** A request that got no answer from the backend: it could not connect, the connection broke, or it timed out. */
export class NetworkError extends Error {
  override readonly name = 'NetworkError';

  constructor(readonly timedOut: boolean) {
    super(timedOut ? TIMED_OUT_MESSAGE : UNREACHABLE_MESSAGE);
  }
}

export const UNREACHABLE_MESSAGE = 'Can’t reach Palvinor. Check your connection and try again.';
export const TIMED_OUT_MESSAGE = 'Palvinor took too long to answer. Try again.';
