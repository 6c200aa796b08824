import type { AppearanceForm } from '../core/appearance/appearanceForm';
import type { Chatbot } from '../core/chatbots/chatbot';

export const MAX_LOGO_BYTES = 5 * 1024 * 1024;
export const LOGO_REFUSAL = 'Logo must be an image up to 5 MB.';
export const MAX_SUGGESTIONS_ADDED = 4;
const HEX_COLOUR = /^#[0-9a-f]{6}$/i;

/** Why a chosen logo file is refused, or null when it is fine. */
export function logoProblem(file: Pick<File, 'type' | 'size'>): string | null {
  return file.type.startsWith('image/') && file.size <= MAX_LOGO_BYTES ? null : LOGO_REFUSAL;
}

/** The bot's own uploaded picture: the last one served from its icon or CDN path. */
export function currentLogoUrl(chatbot: Pick<Chatbot, 'chatBotProfilePictures'>): string | undefined {
  const pictures = chatbot.chatBotProfilePictures ?? [];
  for (let i = pictures.length - 1; i >= 0; i -= 1) {
    const url = pictures[i]?.cdnUrl;
    if (url && (url.includes('/public/chatbot-icons/') || url.includes('/files/cdn/'))) return url;
  }
  return undefined;
}

/** What a colour picker can show: the value when it is a full hex colour. */
export function pickerColour(value: string): string {
  return HEX_COLOUR.test(value) ? value : '#004790';
}

export function displayTitle(form: AppearanceForm, botName: string | undefined): string {
  if (form.titleChecked && form.title.trim() !== '') return form.title;
  return botName && botName.trim() !== '' ? botName : 'Chatbot';
}

export function previewInitials(title: string): string {
  return title
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => word.charAt(0))
    .join('')
    .toUpperCase();
}

/** The footer line of the preview, or none. */
export function previewFooter(form: AppearanceForm): string | null {
  if (!form.hideDefaultBranding) return 'Powered by Palvinor';
  return form.customBrandingEnabled && form.customBrandingText.trim() !== '' ? form.customBrandingText : null;
}
