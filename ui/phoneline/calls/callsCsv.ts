import type { VoiceCall } from '../voiceCall';

const HEADER = ['Started', 'From', 'To', 'Duration (s)', 'End reason', 'Recording consent'];

function quoted(value: string | number | boolean | null | undefined): string {
  const text = value === null || value === undefined ? '' : String(value);
  return `"${text.replaceAll('"', '""')}"`;
}

/**
 * The calls as CSV: every field quoted (inner quotes doubled, a missing value empty), rows
 * joined by a line feed with none after the last and no byte-order mark.
 */
export function callsCsv(calls: readonly VoiceCall[]): string {
  const rows = calls.map((call) => [
    call.startedAt,
    call.fromE164,
    call.toE164,
    call.durationSec,
    call.endReason,
    call.recordingConsent,
  ]);
  return [HEADER, ...rows].map((row) => row.map(quoted).join(',')).join('\n');
}

export function callsCsvName(now: Date): string {
  return `voice-calls-${now.toISOString().slice(0, 10)}.csv`;
}
