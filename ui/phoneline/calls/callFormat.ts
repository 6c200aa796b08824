import type { VoiceCall } from '../voiceCall';

const SHORT_DATE_TIME: Intl.DateTimeFormatOptions = {
  month: 'short',
  day: 'numeric',
  hour: 'numeric',
  minute: '2-digit',
};

/** A time in the system locale's short form (Mar 4, 3:07 PM); "–" when missing or unreadable. */
export function formatShortDateTime(iso: string | undefined, locale?: string): string {
  if (iso === undefined || iso === '') return '–';
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return '–';
  return time.toLocaleString(locale, SHORT_DATE_TIME);
}

/** A call's length as minutes and two-digit seconds (3:07); "–" when zero or missing. */
export function formatCallDuration(seconds: number | undefined): string {
  if (seconds === undefined || !Number.isFinite(seconds) || seconds <= 0) return '–';
  const whole = Math.round(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/** Who called, for rows and the dialog's title. */
export function callerNumber(call: VoiceCall): string | undefined {
  return call.fromE164 === undefined || call.fromE164 === '' ? undefined : call.fromE164;
}
