/**
 * What a failed call tells the user: the failure's own message when it has one
 * (an ApiError carries the backend's words, a native command rejects with its
 * error string), else the caller's fixed fallback.
 */
export function failureText(failure: unknown, fallback: string): string {
  if (typeof failure === 'string') return failure.trim() === '' ? fallback : failure;
  if (typeof failure === 'object' && failure !== null && 'message' in failure) {
    const { message } = failure;
    if (typeof message === 'string' && message.trim() !== '') return message;
  }
  return fallback;
}
