import type { ConnectionState } from './reachability';

export const RETRY_NOW_LABEL = 'Retry now';

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** "3:07 PM" today, "Dec 14, 3:07 PM" on another day, in the given (default: the system's) locale. */
export function lastConnectedText(at: Date, now: Date, locale?: string): string {
  const time = at.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  if (sameDay(at, now)) return time;
  return `${at.toLocaleDateString(locale, { month: 'short', day: 'numeric' })}, ${time}`;
}

/** What the banner says, or null while the backend is (or may still be) reachable. */
export function bannerText(state: ConnectionState, now: Date, locale?: string): string | null {
  if (state.status !== 'offline') return null;
  if (state.lastConnectedAt === null) return 'Can’t reach Palvinor. Retrying…';
  return `Can’t reach Palvinor — last connected ${lastConnectedText(new Date(state.lastConnectedAt), now, locale)}. Retrying…`;
}
