import type { ColourKey, LeadFieldKey } from '../core/appearance/appearanceForm';

export const SECTIONS = [
  { id: 'basics', title: 'Basics', description: 'Title, welcome, hint & suggestions' },
  { id: 'brand', title: 'Brand Style', description: 'Logo, colors, side & sounds' },
  { id: 'lead', title: 'Lead Capture', description: 'Collect visitor contact details' },
  { id: 'voice', title: 'Voice & Uploads', description: 'Citations, files, voice, models' },
  { id: 'branding', title: 'Branding', description: 'Powered-by & white-label' },
] as const;
export type SectionId = (typeof SECTIONS)[number]['id'];

export const SOUNDS = ['notification-1', 'notification-2', 'notification-3'].map((value, i) => ({
  value,
  label: `Chime ${String(i + 1)}`,
}));

export const PRESETS: readonly { name: string; colours: Record<ColourKey, string> }[] = [
  {
    name: 'Professional',
    colours: {
      headerBg: '#004790',
      windowBg: '#F0F8FF',
      userBubble: '#004790',
      botBubble: '#FFFFFF',
      sendBtn: '#004790',
    },
  },
  {
    name: 'Friendly',
    colours: {
      headerBg: '#0A7B53',
      windowBg: '#F1FBF6',
      userBubble: '#0A7B53',
      botBubble: '#FFFFFF',
      sendBtn: '#0A7B53',
    },
  },
  {
    name: 'Bold',
    colours: {
      headerBg: '#7B2FA0',
      windowBg: '#F9F4FC',
      userBubble: '#7B2FA0',
      botBubble: '#FFFFFF',
      sendBtn: '#7B2FA0',
    },
  },
];

export const COLOUR_FIELDS: readonly [ColourKey, string][] = [
  ['headerBg', 'Header background'],
  ['windowBg', 'Chat window background'],
  ['userBubble', 'Visitor message bubble'],
  ['botBubble', 'Bot message bubble'],
  ['sendBtn', 'Send button'],
];

export const VOICE_LANGUAGES = [
  ['en-US', 'English (US)'],
  ['en-GB', 'English (UK)'],
  ['es-ES', 'Spanish'],
  ['fr-FR', 'French'],
  ['de-DE', 'German'],
  ['it-IT', 'Italian'],
  ['pt-BR', 'Portuguese'],
  ['nl-NL', 'Dutch'],
  ['hi-IN', 'Hindi'],
  ['ja-JP', 'Japanese'],
  ['ko-KR', 'Korean'],
  ['zh-CN', 'Chinese'],
  ['ar-SA', 'Arabic'],
  ['ru-RU', 'Russian'],
  ['tr-TR', 'Turkish'],
] as const;

export const LEAD_FIELD_LABELS: readonly [LeadFieldKey, string][] = [
  ['nameInput', 'Name'],
  ['emailInput', 'Email'],
  ['phoneInput', 'Phone'],
  ['messageInput', 'Message'],
];
