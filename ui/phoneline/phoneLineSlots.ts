import { type ComponentType, createContext } from 'react';

import type { VoiceCall } from './voiceCall';

/** What the phone-line view hands to the cards of its parts (calls, appointments). */
export interface PhoneLineRecordsProps {
  chatbotId: string;
  /** The overview's latest calls, shown until the calls list has been fetched. */
  recentCalls: VoiceCall[] | undefined;
  /** Puts a message in the view's status line (the calls export reports there). */
  reportStatus: (text: string) => void;
}

/**
 * Cards of the view that live in parts of this folder (phoneline/appointments/, calls/).
 * The folder's own files may not import its parts, so app/ hands them in; a slot left
 * empty shows nothing.
 */
export interface PhoneLineSlots {
  Records?: ComponentType<PhoneLineRecordsProps>;
}

export const PhoneLineSlotsContext = createContext<PhoneLineSlots>({});
