import type { TranscriptEntry, VoiceCall } from '../voiceCall';

/** Who spoke a transcript line: its role, else its speaker, else "speaker". */
export function speakerOf(entry: TranscriptEntry): string {
  return entry.role ?? entry.speaker ?? 'speaker';
}

export function transcriptEntries(call: VoiceCall): TranscriptEntry[] {
  return call.transcript?.entries ?? [];
}

/** The transcript as the downloaded text file holds it: one "speaker: text" line per entry. */
export function transcriptText(call: VoiceCall): string {
  const entries = transcriptEntries(call);
  if (entries.length === 0) return 'No transcript available.';
  return entries.map((entry) => `${speakerOf(entry)}: ${entry.text ?? ''}`).join('\n');
}

export function transcriptFileName(call: VoiceCall): string {
  return `call-${call.id}.txt`;
}
