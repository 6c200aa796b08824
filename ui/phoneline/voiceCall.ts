/** One line of a call's transcript: who spoke (`role`, else `speaker`) and what they said. */
export interface TranscriptEntry {
  role?: string;
  speaker?: string;
  text?: string;
}

/**
 * A call the voice agent answered. The overview carries the latest few (`recentCalls`);
 * the calls card pages through all of them.
 */
export interface VoiceCall {
  id: string;
  fromE164?: string;
  toE164?: string;
  startedAt?: string;
  durationSec?: number;
  endReason?: string;
  recordingConsent?: boolean | null;
  transcript?: { entries?: TranscriptEntry[] };
}
