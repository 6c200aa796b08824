import type { AppearanceDocument, Chatbot } from '../chatbots/chatbot';
import { parseAppearance } from '../chatbots/chatbot';
import { asObject, firstText, type Json } from './documentValues';

export const LEAD_FIELD_KEYS = ['nameInput', 'emailInput', 'phoneInput', 'messageInput'] as const;
export type LeadFieldKey = (typeof LEAD_FIELD_KEYS)[number];

export interface LeadField {
  visible: boolean;
  required: boolean;
  placeholder: string;
}

/** The appearance editor's flat state: the document and the record's widget switches. */
export interface AppearanceForm {
  title: string;
  titleChecked: boolean;
  welcomeMessage: string;
  welcomeMessageChecked: boolean;
  placeholderText: string;
  placeHolderChecked: boolean;
  suggestionsChecked: boolean;
  suggestions: string[];
  headerBg: string;
  windowBg: string;
  userBubble: string;
  botBubble: string;
  sendBtn: string;
  side: 'left' | 'right';
  soundEnabled: boolean;
  sound: string;
  leadFormChecked: boolean;
  leadShownAfter: number;
  leadTitle: string;
  leadSubmitColor: string;
  leadThankYou: string;
  leadFields: Record<LeadFieldKey, LeadField>;
  showCitations: boolean;
  enableDocumentUpload: boolean;
  allowEndUserModelSelection: boolean;
  voiceInputEnabled: boolean;
  voiceOutputEnabled: boolean;
  autoSpeakResponses: boolean;
  voiceLanguage: string;
  hideDefaultBranding: boolean;
  customBrandingEnabled: boolean;
  customBrandingText: string;
}

export const DEFAULT_COLOURS = {
  headerBg: '#004790',
  windowBg: '#F0F8FF',
  userBubble: '#004790',
  botBubble: '#FFFFFF',
  sendBtn: '#004790',
} as const;
export type ColourKey = keyof typeof DEFAULT_COLOURS;

const COLOUR_DOCUMENT_KEYS: Record<ColourKey, string> = {
  headerBg: 'chatWindowHeaderBgColor',
  windowBg: 'chatWindowBgColor',
  userBubble: 'userMessageBgColor',
  botBubble: 'botMessageBgColor',
  sendBtn: 'sendMessageBtnColor',
};

const DEFAULT_LEAD_VISIBLE: Record<LeadFieldKey, boolean> = {
  nameInput: true,
  emailInput: true,
  phoneInput: false,
  messageInput: false,
};

export const DEFAULT_SOUND = 'notification-1';
export const DEFAULT_LEAD_SHOWN_AFTER = 2;
export const MAX_SUGGESTIONS_READ = 8;

/** What the widget switches of the record answer; a document key stands in for a missing one. */
type RecordSwitches = Pick<
  Chatbot,
  | 'name'
  | 'appearance'
  | 'showCitations'
  | 'voiceInputEnabled'
  | 'voiceOutputEnabled'
  | 'autoSpeakResponses'
  | 'voiceLanguage'
>;

/** Stored text that is not a JSON object counts as an empty document. */
export function storedDocument(appearance: string | null | undefined): Json {
  return parseAppearance(appearance) ?? {};
}

function suggestionTexts(doc: Json): string[] {
  const source = [doc.suggestions, doc.quickReplies, doc.sampleQuestions].find(
    (value) => value !== undefined && value !== null,
  );
  const items: unknown[] = Array.isArray(source) ? source : typeof source === 'string' ? source.split(/\r?\n/) : [];
  const texts: string[] = [];
  for (const item of items) {
    const entry = asObject(item);
    const text =
      typeof item === 'string'
        ? item
        : firstText([entry.value, entry.text, entry.label, entry.question, entry.prompt, entry.title]);
    const trimmed = text?.trim() ?? '';
    if (trimmed !== '') texts.push(trimmed);
  }
  return texts.slice(0, MAX_SUGGESTIONS_READ);
}

/** On when stored true, or when the flag is missing and there is something to show. */
function switchFor(flag: unknown, hasValue: boolean): boolean {
  return flag === true || (flag === undefined && hasValue);
}

function shownAfter(value: unknown): number {
  const n = typeof value === 'string' || typeof value === 'number' ? Number(value) : NaN;
  if (!Number.isFinite(n) || n === 0) return DEFAULT_LEAD_SHOWN_AFTER;
  return Math.min(99, Math.max(1, Math.round(n)));
}

function recordOrDocument(record: boolean | undefined, doc: Json, key: string): boolean {
  return (record ?? doc[key]) === true;
}

/** The form for a bot: every older key the widget has used is read as a fallback. */
export function readAppearance(chatbot: RecordSwitches): AppearanceForm {
  const doc = storedDocument(chatbot.appearance);
  const branding = asObject(doc.brandingCustomization);
  const sound = asObject(branding.messageSound);
  const lead = asObject(doc.leadFormFields);
  const whiteLabel = asObject(doc.whiteLabelCustomization);
  const custom = asObject(whiteLabel.customBranding);
  const title = firstText([doc.title, doc.chatTitle, doc.chatbotTitle, chatbot.name]) ?? '';
  const welcomeMessage = firstText([doc.welcomeMessage, doc.welcomeText, doc.greetingMessage]) ?? '';
  const placeholderText = firstText([doc.placeholderText, doc.placeholder, doc.inputPlaceholder]) ?? '';
  const suggestions = suggestionTexts(doc);
  const colour = (key: ColourKey) =>
    firstText(
      key === 'headerBg'
        ? [branding[COLOUR_DOCUMENT_KEYS[key]], doc.accentColor]
        : [branding[COLOUR_DOCUMENT_KEYS[key]]],
    ) ?? DEFAULT_COLOURS[key];
  const leadFields = Object.fromEntries(
    LEAD_FIELD_KEYS.map((key) => {
      const stored = asObject(lead[key]);
      const visible = stored.isVisible === true || (stored.isVisible === undefined && DEFAULT_LEAD_VISIBLE[key]);
      const placeholder = typeof stored.placeholder === 'string' ? stored.placeholder : '';
      return [key, { visible, required: stored.isRequired === true, placeholder }];
    }),
  ) as Record<LeadFieldKey, LeadField>;
  return {
    title,
    titleChecked: switchFor(doc.titleChecked, title !== ''),
    welcomeMessage,
    welcomeMessageChecked: switchFor(doc.welcomeMessageChecked, welcomeMessage !== ''),
    placeholderText,
    placeHolderChecked: switchFor(doc.placeHolderChecked, placeholderText !== ''),
    suggestionsChecked: switchFor(doc.suggestionsChecked, suggestions.length > 0),
    suggestions,
    headerBg: colour('headerBg'),
    windowBg: colour('windowBg'),
    userBubble: colour('userBubble'),
    botBubble: colour('botBubble'),
    sendBtn: colour('sendBtn'),
    side: branding.chatIconOrientation === 'left' ? 'left' : 'right',
    soundEnabled: sound.isEnabled === true,
    sound: firstText([sound.sound]) ?? DEFAULT_SOUND,
    leadFormChecked: doc.leadFormChecked === true,
    leadShownAfter: shownAfter(lead.formShownAfterMessage),
    leadTitle: typeof lead.title === 'string' ? lead.title : '',
    leadSubmitColor: firstText([lead.submitButtonColor]) ?? DEFAULT_COLOURS.headerBg,
    leadThankYou: typeof lead.thankYouMessage === 'string' ? lead.thankYouMessage : '',
    leadFields,
    showCitations: recordOrDocument(chatbot.showCitations, doc, 'showCitations'),
    enableDocumentUpload: doc.enableDocumentUpload !== false,
    allowEndUserModelSelection: doc.allowEndUserModelSelection !== false,
    voiceInputEnabled: recordOrDocument(chatbot.voiceInputEnabled, doc, 'voiceInputEnabled'),
    voiceOutputEnabled: recordOrDocument(chatbot.voiceOutputEnabled, doc, 'voiceOutputEnabled'),
    autoSpeakResponses: recordOrDocument(chatbot.autoSpeakResponses, doc, 'autoSpeakResponses'),
    voiceLanguage: firstText([chatbot.voiceLanguage, doc.voiceLanguage]) ?? 'en-US',
    hideDefaultBranding: whiteLabel.hideDefaultBranding === true,
    customBrandingEnabled: custom.isEnabled === true,
    customBrandingText: typeof custom.brandingText === 'string' ? custom.brandingText : '',
  };
}

/** What happens to the logo with this save. */
export type LogoChange = { kind: 'keep' } | { kind: 'uploaded'; id: string } | { kind: 'removed' };

/**
 * The document to store: the stored one with the editor's keys written over
 * it, so keys this editor does not know (and older ones it only reads) survive.
 */
export function buildAppearanceDocument(
  storedAppearance: string | null | undefined,
  form: AppearanceForm,
  logo: LogoChange,
): AppearanceDocument {
  const doc: Json = { ...storedDocument(storedAppearance) };
  Object.assign(doc, {
    title: form.title,
    titleChecked: form.titleChecked,
    welcomeMessage: form.welcomeMessage,
    welcomeMessageChecked: form.welcomeMessageChecked,
    placeholderText: form.placeholderText,
    placeHolderChecked: form.placeHolderChecked,
    suggestionsChecked: form.suggestionsChecked,
    enableDocumentUpload: form.enableDocumentUpload,
    allowEndUserModelSelection: form.allowEndUserModelSelection,
    showCitations: form.showCitations,
    leadFormChecked: form.leadFormChecked,
    suggestions: form.suggestions.filter((text) => text.trim() !== '').map((value) => ({ value })),
  });

  const storedLead = asObject(doc.leadFormFields);
  const leadFormFields: Json = {
    ...storedLead,
    formShownAfterMessage: String(form.leadShownAfter),
    title: form.leadTitle,
    submitButtonColor: form.leadSubmitColor,
    thankYouMessage: form.leadThankYou,
  };
  for (const key of LEAD_FIELD_KEYS) {
    const field = form.leadFields[key];
    leadFormFields[key] = {
      ...asObject(storedLead[key]),
      isVisible: field.visible,
      isRequired: field.visible && field.required,
      placeholder: field.placeholder,
    };
  }
  doc.leadFormFields = leadFormFields;

  const storedBranding = asObject(doc.brandingCustomization);
  const brandingCustomization: Json = {
    ...storedBranding,
    chatIconOrientation: form.side,
    messageSound: { ...asObject(storedBranding.messageSound), isEnabled: form.soundEnabled, sound: form.sound },
  };
  for (const key of Object.keys(COLOUR_DOCUMENT_KEYS) as ColourKey[]) {
    brandingCustomization[COLOUR_DOCUMENT_KEYS[key]] = form[key];
  }
  if (logo.kind === 'uploaded') brandingCustomization.logo = logo.id;
  if (logo.kind === 'removed') brandingCustomization.logo = '';
  doc.brandingCustomization = brandingCustomization;

  doc.whiteLabelCustomization = {
    ...asObject(doc.whiteLabelCustomization),
    hideDefaultBranding: form.hideDefaultBranding,
    customBranding: {
      isEnabled: form.hideDefaultBranding && form.customBrandingEnabled,
      brandingText: form.customBrandingText,
    },
  };
  return doc;
}

/** The new name the title gives the bot, when it gives one. */
export function renameFromTitle(form: AppearanceForm, currentName: string): string | undefined {
  const title = form.title.trim();
  return form.titleChecked && title !== '' && title !== currentName ? title : undefined;
}
