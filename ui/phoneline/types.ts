import type { VoiceCall } from './voiceCall';

export type AddressMode = 'none' | 'optional' | 'required';

/** A bot's voice line; the fields the view reads may be missing in older answers. */
export interface VoiceLineSubscription {
  id: string;
  status?: string;
  cancelAtPeriodEnd?: boolean;
  includedMinutes?: number;
  recordingEnabled?: boolean;
  allowOverage?: boolean;
  voiceName?: string;
  appointmentAddressMode?: AddressMode;
  appointmentTimezone?: string | null;
}

/** A number: one found by a search, or one attached to the line (then with its id). */
export interface VoiceNumber {
  e164: string;
  locality?: string;
  region?: string;
  phoneNumberId?: string;
  id?: string;
}

export interface VoiceLineOverview {
  subscription?: VoiceLineSubscription | null;
  periodTotals?: { totalCalls?: number };
  balance?: { usedMinutes?: number; includedMinutes?: number };
  numbers?: VoiceNumber[];
  recentCalls?: VoiceCall[];
}

/** One setting of the line; a change sends exactly one of them. */
export type VoiceLineSettingChange =
  | { recordingEnabled: boolean }
  | { allowOverage: boolean }
  | { voiceName: string }
  | { appointmentAddressMode: AddressMode }
  | { appointmentTimezone: string | null };
