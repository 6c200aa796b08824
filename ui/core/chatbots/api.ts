import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../api/ApiClient';
import { featureUsageKey } from '../featureUsage/api';
import type { AssignedChatbot } from '../permissions/rights';
import { refreshOn } from '../queries/refresh';
import type { Chatbot } from './chatbot';
import type { MessageAllocation } from './creation';

/**
 * What more than one folder needs of the chatbots: the list and the team member's
 * assignments (the frame's permission model reads both), creating a chatbot
 * with the credit pool it draws from, and switching a chatbot's model.
 */
export const chatbotListKey = ['chatbots'] as const;
export const assignedBotsKey = ['assigned-bots'] as const;
export const messageAllocationsKey = ['message-allocations'] as const;

// A payment changes what each bot may do (limits, models) and the pool.
refreshOn('billingReturn', chatbotListKey, messageAllocationsKey);
// A new chatbot takes credits from the pool and counts against the plan.
refreshOn('chatbotCreated', chatbotListKey, messageAllocationsKey, featureUsageKey);

/** How many bots are ever listed: the oldest fifty. */
export const CHATBOT_LIST_LIMIT = 50;
const DEFAULT_CHAT_LIMIT = 100;
const ASSIGNMENTS_FRESH_MS = 60_000;
const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

export async function listChatbots(client: ApiClient): Promise<Chatbot[]> {
  const query = new URLSearchParams({
    page: '1',
    limit: String(CHATBOT_LIST_LIMIT),
    sortBy: 'createdAt',
    sortOrder: 'asc',
  });
  const answer = await client.get<Envelope<{ docs?: Chatbot[] }>>(`/chatbot?${query.toString()}`);
  return (answer.data.docs ?? []).slice(0, CHATBOT_LIST_LIMIT);
}

export async function listAssignedChatbots(client: ApiClient): Promise<AssignedChatbot[]> {
  const answer = await client.get<Envelope<{ items?: AssignedChatbot[] }>>('/chatbot/assigned');
  return answer.data.items ?? [];
}

export async function getMessageAllocation(client: ApiClient): Promise<MessageAllocation> {
  const answer = await client.get<Envelope<MessageAllocation>>('/chatbot/analytics/message-allocation');
  return answer.data;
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

export async function setBotsActive(client: ApiClient, chatbotIds: string[], isActive: boolean): Promise<void> {
  await client.patch('/chatbot/bulk/status', { chatbotIds, isActive });
}

/** The backend deletes only when `typedChatbotName` is the bot's name. */
export async function deleteChatbot(client: ApiClient, id: string, typedChatbotName: string): Promise<void> {
  await client.delete(path(id), { typedChatbotName });
}

export async function setDefaultModel(client: ApiClient, id: string, aiModelId: string): Promise<void> {
  await client.patch(`${path(id)}/ai-model`, { aiModelId });
}

export const chatbotListQuery = () => queryOptions({ queryKey: chatbotListKey, queryFn: () => listChatbots(api) });

export const assignedChatbotsQuery = () =>
  queryOptions({
    queryKey: assignedBotsKey,
    queryFn: () => listAssignedChatbots(api),
    staleTime: ASSIGNMENTS_FRESH_MS,
    // A team member's window can stay open for a day: access the owner takes away must
    // leave the sidebar within a minute, not at the next reload.
    refetchInterval: ASSIGNMENTS_FRESH_MS,
  });

export const messageAllocationQuery = () =>
  queryOptions({ queryKey: messageAllocationsKey, queryFn: () => getMessageAllocation(api) });
