import type { ApiClient, Envelope } from '../core/api/ApiClient';
import type { Chatbot } from '../core/chatbots/chatbot';
import { chatbotListKey } from '../core/chatbots/api';
import { featureUsageKey } from '../core/featureUsage/featureUsage';
import { refreshOn } from '../core/queries/refresh';
import type { MessageAllocation } from './allocation';

export type { AppearanceDocument, Chatbot } from '../core/chatbots/chatbot';
export { parseAppearance } from '../core/chatbots/chatbot';
export {
  assignedBotsKey,
  CHATBOT_LIST_LIMIT,
  chatbotListKey,
  listAssignedChatbots,
  listChatbots,
} from '../core/chatbots/api';
export type { MessageAllocation } from './allocation';

/** Query keys of the bot operations; views that change bots invalidate them. */
export const botKeys = {
  chatbots: chatbotListKey,
  chatbot: (id: string) => ['chatbot', id] as const,
  userAnalytics: ['user-analytics'] as const,
  messageAllocations: ['message-allocations'] as const,
  featureUsage: featureUsageKey,
  subscriptionDisplay: ['subscription-display'] as const,
  aiModels: ['ai-models'] as const,
};

// A payment changes the account's allowances and plan.
refreshOn('billingReturn', botKeys.userAnalytics, botKeys.messageAllocations, botKeys.subscriptionDisplay);

/** One usage meter of the account: `total` -1 means unlimited. */
export interface UsageMeter {
  used?: number;
  allocated?: number;
  active?: number;
  current?: number;
  total?: number;
  percentage?: number;
  isUnlimited?: boolean;
}

export interface AccountUsage {
  messagesConsumed?: UsageMeter;
  messagesAllocated?: UsageMeter;
  activeBots?: UsageMeter;
  trainingCharacters?: UsageMeter;
}

export interface AiModel {
  id: string;
  name: string;
  isActive?: boolean;
  trainsOnUserData?: string;
  messageCredit?: number;
}

export interface SubscriptionDisplay {
  plan?: { name?: string; type?: string; price?: number; discountedPrice?: number };
  [key: string]: unknown;
}

const DEFAULT_CHAT_LIMIT = 100;
const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

export async function getChatbot(client: ApiClient, id: string): Promise<Chatbot> {
  const answer = await client.get<Envelope<{ chatbot: Chatbot }>>(path(id));
  return answer.data.chatbot;
}

/**
 * Creates a bot: a limit that is not a number above 0 becomes 100, and a bot
 * is public unless said otherwise. Answers the new bot's id when the backend names it.
 */
export async function createChatbot(
  client: ApiClient,
  input: { name: string; chatLimit?: number | null; isPublic?: boolean },
): Promise<string | undefined> {
  const chatLimit =
    typeof input.chatLimit === 'number' && Number.isFinite(input.chatLimit) && input.chatLimit > 0
      ? input.chatLimit
      : DEFAULT_CHAT_LIMIT;
  const answer = await client.post<Envelope<{ chatbot?: { id?: string }; id?: string } | null>>('/chatbot', {
    name: input.name,
    chatLimit,
    isPublic: input.isPublic ?? true,
  });
  return answer.data?.chatbot?.id ?? answer.data?.id;
}

/** Renames the bot and sets its visibility in one call. */
export async function renameChatbot(client: ApiClient, id: string, name: string, isPublic: boolean): Promise<void> {
  await client.patch(`${path(id)}/name`, { name, isPublic });
}

export async function setChatLimit(client: ApiClient, id: string, chatLimit: number): Promise<void> {
  await client.patch(`${path(id)}/chat-limit`, { chatLimit });
}

export async function setBotsActive(client: ApiClient, chatbotIds: string[], isActive: boolean): Promise<void> {
  await client.patch('/chatbot/bulk/status', { chatbotIds, isActive });
}

/** The backend deletes only when `typedChatbotName` is the bot's name. */
export async function deleteChatbot(client: ApiClient, id: string, typedChatbotName: string): Promise<void> {
  await client.delete(path(id), { typedChatbotName });
}

export async function setTextPrompt(client: ApiClient, id: string, textPrompt: string | null): Promise<void> {
  await client.patch(`${path(id)}/text-prompt`, { textPrompt });
}

export async function setDefaultModel(client: ApiClient, id: string, aiModelId: string): Promise<void> {
  await client.patch(`${path(id)}/ai-model`, { aiModelId });
}

export async function setAvailableModels(client: ApiClient, id: string, availableModelIds: string[]): Promise<void> {
  await client.patch(`${path(id)}/available-models`, { availableModelIds });
}

export interface AppearanceSave {
  /** The whole document as JSON text. */
  appearance: string;
  showCitations?: boolean;
  voiceInputEnabled?: boolean;
  voiceOutputEnabled?: boolean;
  autoSpeakResponses?: boolean;
  voiceLanguage?: string;
  uploadId?: string;
  deleteProfilePicture?: boolean;
}

export async function saveAppearance(client: ApiClient, id: string, body: AppearanceSave): Promise<void> {
  await client.patch(`${path(id)}/appearance`, body);
}

/** Uploads files anyone may fetch (widget logos and avatars); one part named "files" per file. */
export async function uploadPublicFiles(client: ApiClient, files: File[]): Promise<{ id: string }[]> {
  const form = new FormData();
  for (const file of files) form.append('files', file, file.name);
  const answer = await client.post<Envelope<{ files?: { id: string }[] }>>('/files/public', form, { hasFiles: true });
  return answer.data.files ?? [];
}

export async function getMessageAllocation(client: ApiClient): Promise<MessageAllocation> {
  const answer = await client.get<Envelope<MessageAllocation>>('/chatbot/analytics/message-allocation');
  return answer.data;
}

export async function getAccountUsage(client: ApiClient): Promise<AccountUsage> {
  const answer = await client.get<Envelope<AccountUsage>>('/chatbot/analytics/user');
  return answer.data;
}

export async function listAiModels(client: ApiClient): Promise<AiModel[]> {
  const answer = await client.get<Envelope<AiModel[]>>('/ai-model-config-provider/ai-models');
  return answer.data;
}

export async function getSubscriptionDisplay(client: ApiClient): Promise<SubscriptionDisplay | null> {
  const answer = await client.get<Envelope<{ subscription?: SubscriptionDisplay | null }>>('/subscription/me/display');
  return answer.data.subscription ?? null;
}
