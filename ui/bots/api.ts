import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { chatbotListKey, messageAllocationsKey } from '../core/chatbots/api';
import { chatbotKey, aiModelsKey } from '../core/chatbots/configuration';
import { featureUsageKey } from '../core/featureUsage/api';
import { refreshOn } from '../core/queries/refresh';

/** Query keys of the bot operations; views that change bots invalidate them. */
export const chatbotKeys = {
  chatbots: chatbotListKey,
  chatbot: chatbotKey,
  userAnalytics: ['user-analytics'] as const,
  messageAllocations: messageAllocationsKey,
  featureUsage: featureUsageKey,
  subscriptionDisplay: ['subscription-display'] as const,
  aiModels: aiModelsKey,
};

// The calls that change one bot's configuration are shared with the views that tune it.
export {
  getChatbot,
  renameChatbot,
  setTextPrompt,
  setAvailableModels,
  saveAppearance,
  uploadPublicFiles,
  listAiModels,
  type AppearanceSave,
} from '../core/chatbots/configuration';
export { deleteChatbot, setBotsActive } from '../core/chatbots/api';

// A payment changes the account's allowances and plan.
refreshOn('billingReturn', chatbotKeys.userAnalytics, chatbotKeys.messageAllocations, chatbotKeys.subscriptionDisplay);
// A new bot shows in the account's meters (active bots, allocated messages).
refreshOn('chatbotCreated', chatbotKeys.userAnalytics);

const USAGE_REFRESH_MS = 60_000;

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

export interface SubscriptionDisplay {
  plan?: { name?: string; type?: string; price?: number; discountedPrice?: number };
  [key: string]: unknown;
}

const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

export async function setChatLimit(client: ApiClient, id: string, chatLimit: number): Promise<void> {
  await client.patch(`${path(id)}/chat-limit`, { chatLimit });
}

export async function getAccountUsage(client: ApiClient): Promise<AccountUsage> {
  const answer = await client.get<Envelope<AccountUsage>>('/chatbot/analytics/user');
  return answer.data;
}

export async function getSubscriptionDisplay(client: ApiClient): Promise<SubscriptionDisplay | null> {
  const answer = await client.get<Envelope<{ subscription?: SubscriptionDisplay | null }>>('/subscription/me/display');
  return answer.data.subscription ?? null;
}

/** The account's meters, polled while shown: other devices and the widgets use up messages. */
export const accountUsageQuery = () =>
  queryOptions({
    queryKey: chatbotKeys.userAnalytics,
    queryFn: () => getAccountUsage(api),
    staleTime: USAGE_REFRESH_MS,
    refetchInterval: USAGE_REFRESH_MS,
  });

export const subscriptionDisplayQuery = () =>
  queryOptions({ queryKey: chatbotKeys.subscriptionDisplay, queryFn: () => getSubscriptionDisplay(api) });
