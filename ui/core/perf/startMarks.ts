/**
 * Performance marks along a stored session's start, so `make bench` can tell
 * where the time before the signed-in frame goes: the check began (the app's
 * script has run), the token is there, the user is loaded.
 */
export const START_MARKS = {
  sessionCheck: 'palvinor:session-check',
  token: 'palvinor:session-token',
  user: 'palvinor:session-user',
} as const;

export function markStartStep(name: (typeof START_MARKS)[keyof typeof START_MARKS]): void {
  if (typeof performance.mark !== 'function' || performance.getEntriesByName(name, 'mark').length > 0) return;
  performance.mark(name);
}
