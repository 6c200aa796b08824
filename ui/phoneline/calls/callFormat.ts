import type { VoiceCall } from '../voiceCall';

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
