import { ApiError, errorBodyMessage } from '../api/ApiError';

/**
 * The text of an export answer read raw. A refusal must not end up saved as
 * the file: it becomes an ApiError with the body's message, or with the status
 * when the body has none.
 */
export async function csvAnswerText(response: Response): Promise<string> {
  const text = await response.text();
  if (response.ok) return text;
  let body: unknown = null;
  try {
    body = JSON.parse(text);
  } catch {
    // Not JSON: the status alone says what went wrong.
  }
  const hasMessage = typeof body === 'object' && body !== null && 'message' in body;
  throw new ApiError(hasMessage ? errorBodyMessage(body) : `Export failed (${response.status})`, response.status, body);
}
