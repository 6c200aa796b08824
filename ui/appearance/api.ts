import { api } from '../core/api/ApiClient';
import {
  buildAppearanceDocument,
  renameFromTitle,
  type AppearanceForm,
  type LogoChange,
} from '../core/appearance/appearanceForm';
import type { Chatbot } from '../core/chatbots/chatbot';
import { renameChatbot, saveAppearance, uploadPublicFiles, type AppearanceSave } from '../core/chatbots/configuration';

/** The body of one appearance save: the whole document and the record's widget switches. */
export function appearanceSaveBody(chatbot: Chatbot, form: AppearanceForm, logo: LogoChange): AppearanceSave {
  return {
    appearance: JSON.stringify(buildAppearanceDocument(chatbot.appearance, form, logo)),
    showCitations: form.showCitations,
    voiceInputEnabled: form.voiceInputEnabled,
    voiceOutputEnabled: form.voiceOutputEnabled,
    autoSpeakResponses: form.autoSpeakResponses,
    voiceLanguage: form.voiceLanguage,
    ...(logo.kind === 'uploaded' ? { uploadId: logo.id } : {}),
    ...(logo.kind === 'removed' ? { deleteProfilePicture: true } : {}),
  };
}

/**
 * Uploads a newly chosen logo, stores the document and, when the title
 * renames the bot, renames it. A logo uploaded before a failed save stays
 * stored on the server.
 */
export async function saveAppearanceForm(
  chatbot: Chatbot,
  form: AppearanceForm,
  logoFile: File | null,
  removeLogo: boolean,
): Promise<void> {
  let logo: LogoChange = removeLogo ? { kind: 'removed' } : { kind: 'keep' };
  if (logoFile) {
    const [uploaded] = await uploadPublicFiles(api, [logoFile]);
    if (!uploaded) throw new Error('Could not upload the logo');
    logo = { kind: 'uploaded', id: uploaded.id };
  }
  await saveAppearance(api, chatbot.id, appearanceSaveBody(chatbot, form, logo));
  const name = renameFromTitle(form, chatbot.name);
  if (name !== undefined) await renameChatbot(api, chatbot.id, name, chatbot.isPublic ?? true);
}
