/** A non-2xx answer of the backend; `message` is fit to show to the user as it stands. */
export class ApiError extends Error {
  override readonly name = 'ApiError';

  constructor(
    message: string,
    readonly code = 400,
    readonly data?: unknown,
  ) {
    super(message);
  }
}

export const SESSION_EXPIRED_MESSAGE = 'Session expired. Please log in again.';
const FALLBACK_MESSAGE = 'Something went wrong';

/** The text of an error body: validation messages come as a list, one per failed rule. */
export function errorBodyMessage(body: unknown): string {
  const message = typeof body === 'object' && body !== null && 'message' in body ? body.message : undefined;
  if (Array.isArray(message) && message.length > 0 && message.every((part) => typeof part === 'string')) {
    return message.join(', ');
  }
  if (typeof message === 'string' && message !== '') return message;
  return FALLBACK_MESSAGE;
}
