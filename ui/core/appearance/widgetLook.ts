import { parseAppearance } from '../chatbots/chatbot';
import { asObject, firstText as firstStoredText, type Json } from './documentValues';

/** How the chat panel looks, read from the chatbot's stored appearance. */
export interface WidgetLook {
  title?: string;
  welcomeMessage?: string;
  placeholder?: string;
  headerBg: string;
  windowBg: string;
  userBubble: string;
  botBubble?: string;
  sendBtn: string;
  enableDocumentUpload: boolean;
  allowEndUserModelSelection: boolean;
  /** Custom footer text, the default product footer, or none. */
  footer: { kind: 'default' } | { kind: 'custom'; text: string } | undefined;
}

function appearanceOf(appearance: string | null | undefined): Json {
  return parseAppearance(appearance) ?? {};
}

function firstText(doc: Json, keys: string[]): string | undefined {
  return firstStoredText(keys.map((key) => doc[key]))?.trim();
}

/** A text shown when its switch is on, or when the switch is absent and the text exists. */
function switchedText(doc: Json, keys: string[], switchKey: string): string | undefined {
  const text = firstText(doc, keys);
  const on = doc[switchKey];
  return on === true || on === undefined ? text : undefined;
}

function colour(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

export function readWidgetLook(appearance: string | null | undefined): WidgetLook {
  const doc = appearanceOf(appearance);
  const branding = asObject(doc.brandingCustomization);
  const whiteLabel = asObject(doc.whiteLabelCustomization);
  let footer: WidgetLook['footer'] = { kind: 'default' };
  if (whiteLabel.hideDefaultBranding === true) {
    const custom = asObject(whiteLabel.customBranding);
    const text = typeof custom.brandingText === 'string' ? custom.brandingText.trim() : '';
    footer = custom.isEnabled === true && text !== '' ? { kind: 'custom', text } : undefined;
  }
  return {
    title: switchedText(doc, ['title', 'chatTitle', 'chatbotTitle'], 'titleChecked'),
    welcomeMessage: switchedText(doc, ['welcomeMessage', 'welcomeText', 'greetingMessage'], 'welcomeMessageChecked'),
    placeholder: switchedText(doc, ['placeholderText', 'placeholder', 'inputPlaceholder'], 'placeHolderChecked'),
    headerBg: colour(branding.chatWindowHeaderBgColor) ?? colour(doc.accentColor) ?? '#2B4B8C',
    windowBg: colour(branding.chatWindowBgColor) ?? '#EEF3FC',
    userBubble: colour(branding.userMessageBgColor) ?? '#0A3B77',
    botBubble: colour(branding.botMessageBgColor),
    sendBtn: colour(branding.sendMessageBtnColor) ?? '#8B9DC9',
    enableDocumentUpload: doc.enableDocumentUpload !== false,
    allowEndUserModelSelection: doc.allowEndUserModelSelection !== false,
    footer,
  };
}

/** Starter questions: at most four, blank ones dropped. */
export function readSuggestions(appearance: string | null | undefined): string[] {
  const doc = appearanceOf(appearance);
  if (doc.suggestionsChecked === false || !Array.isArray(doc.suggestions)) return [];
  const texts: string[] = [];
  for (const entry of doc.suggestions as unknown[]) {
    const raw = typeof entry === 'string' ? entry : asObject(entry).value;
    if (typeof raw !== 'string' || raw.trim() === '') continue;
    texts.push(raw.trim());
    if (texts.length === 4) break;
  }
  return texts;
}

/** Dark text on light colours, white on dark ones (and on anything that is not a colour). */
export function contrastTextColor(background: string | null | undefined): string {
  const match = /^#?([0-9a-f]{6})$/i.exec((background ?? '').trim());
  if (!match) return '#fff';
  const value = parseInt(match[1] ?? '', 16);
  const red = (value >> 16) & 0xff;
  const green = (value >> 8) & 0xff;
  const blue = value & 0xff;
  return 0.299 * red + 0.587 * green + 0.114 * blue > 160 ? '#0B213C' : '#fff';
}
