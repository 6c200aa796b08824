/** The switches of one lead-form input. */
export interface LeadFormInput {
  isVisible?: boolean;
  isRequired?: boolean;
  placeholder?: string;
}

/**
 * The widget's look and behaviour, stored as JSON text in `Chatbot.appearance`.
 * Older documents carry other keys as well, hence the open index.
 */
export interface AppearanceDocument {
  title?: string;
  titleChecked?: boolean;
  welcomeMessage?: string;
  welcomeMessageChecked?: boolean;
  placeholderText?: string;
  placeHolderChecked?: boolean;
  suggestions?: { value: string }[];
  suggestionsChecked?: boolean;
  enableDocumentUpload?: boolean;
  allowEndUserModelSelection?: boolean;
  showCitations?: boolean;
  leadFormChecked?: boolean;
  leadFormFields?: {
    formShownAfterMessage?: string;
    title?: string;
    submitButtonColor?: string;
    thankYouMessage?: string;
    nameInput?: LeadFormInput;
    emailInput?: LeadFormInput;
    phoneInput?: LeadFormInput;
    messageInput?: LeadFormInput;
  };
  brandingCustomization?: {
    logo?: string;
    chatIconOrientation?: 'left' | 'right';
    chatWindowHeaderBgColor?: string;
    chatWindowBgColor?: string;
    userMessageBgColor?: string;
    botMessageBgColor?: string;
    sendMessageBtnColor?: string;
    messageSound?: { isEnabled?: boolean; sound?: string };
  };
  whiteLabelCustomization?: {
    hideDefaultBranding?: boolean;
    customBranding?: { isEnabled?: boolean; brandingText?: string };
  };
  voiceInputEnabled?: boolean;
  voiceOutputEnabled?: boolean;
  autoSpeakResponses?: boolean;
  voiceLanguage?: string;
  [key: string]: unknown;
}

/** A language model a chatbot can answer with. */
export interface AiModel {
  id: string;
  name: string;
  /** Missing reads as active. */
  isActive?: boolean;
  trainsOnUserData?: string;
  messageCredit?: number;
}

/** One chatbot as the backend returns it; every field but `id` and `name` may be missing. */
export interface Chatbot {
  id: string;
  name: string;
  description?: string;
  isPublic?: boolean;
  /** Missing reads as active. */
  isActive?: boolean;
  aiModel?: { id: string; name: string };
  aiModelId?: string;
  availableModelIds?: string[];
  aiPromptId?: string | null;
  textPrompt?: string | null;
  /** JSON text of an `AppearanceDocument`; missing or "{}" means all defaults. */
  appearance?: string;
  showCitations?: boolean;
  voiceInputEnabled?: boolean;
  voiceOutputEnabled?: boolean;
  autoSpeakResponses?: boolean;
  voiceLanguage?: string;
  chatBotProfilePictures?: { cdnUrl?: string }[];
  authorizedEmails?: string[];
  whitelistEnabled?: boolean;
  rateLimit?: { enabled?: boolean; messages?: number; windowMinutes?: number };
  domains?: string[];
  domainActive?: boolean;
  activeCustomDomain?: { fullDomain?: string } | null;
  customDomain?: { fullDomain?: string } | null;
  createdAt?: string;
  updatedAt?: string;
}

/**
 * The one reader of the appearance text: missing or empty text is "{}", and
 * anything but a JSON object is null.
 */
export function parseAppearance(text: string | null | undefined): AppearanceDocument | null {
  if (text === null || text === undefined || text === '') return {};
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)
    ? (parsed as AppearanceDocument)
    : null;
}
