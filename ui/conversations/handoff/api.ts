import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';

export type HandoffStatus = 'PENDING' | 'IN_PROGRESS' | 'RESOLVED' | 'CANCELLED';

export interface HandoffRequest {
  id: string;
  status: HandoffStatus;
  userName?: string;
  userEmail?: string;
  userMessage?: string;
  category?: string;
  statusNote?: string;
  conversationId?: string;
  createdAt: string;
}

export interface HandoffAnalytics {
  byStatus?: { pending?: number; inProgress?: number; resolved?: number };
  avgResponseTimeMinutes?: number;
}

/** Every list of one bot, whatever its search and status (filters match as partial objects). */
export const handoffListsOf = (chatbotId: string) => ['handoff', { chatbotId }] as const;
export const handoffKey = (chatbotId: string, search: string, status: string) =>
  ['handoff', { chatbotId, search, status }] as const;
export const handoffAnalyticsKey = (chatbotId: string) => ['handoff-analytics', { chatbotId }] as const;
export const handoffSettingsKey = (chatbotId: string) => ['handoff-settings', { chatbotId }] as const;

export async function listHandoffs(
  client: ApiClient,
  chatbotId: string,
  search: string,
  status: string,
): Promise<HandoffRequest[]> {
  const params = new URLSearchParams({ chatbotId, page: '1', limit: '50' });
  if (search !== '') params.set('search', search);
  if (status !== '') params.set('status', status);
  const answer = await client.get<Envelope<{ handoffRequests?: HandoffRequest[] }>>(`/handoff?${params.toString()}`);
  return answer.data.handoffRequests ?? [];
}

export async function changeHandoffStatus(
  client: ApiClient,
  id: string,
  status: HandoffStatus,
  statusNote?: string,
): Promise<void> {
  await client.patch(`/handoff/${encodeURIComponent(id)}/status`, {
    status,
    ...(statusNote !== undefined ? { statusNote } : {}),
  });
}

export async function handoffAnalytics(client: ApiClient, chatbotId: string): Promise<HandoffAnalytics> {
  const answer = await client.get<Envelope<HandoffAnalytics>>(
    `/handoff/analytics?${new URLSearchParams({ chatbotId }).toString()}`,
  );
  return answer.data;
}

export async function handoffSettings(client: ApiClient, chatbotId: string): Promise<{ handoffEnabled?: boolean }> {
  const answer = await client.get<Envelope<{ settings?: { handoffEnabled?: boolean } }>>(
    `/chatbot/${encodeURIComponent(chatbotId)}/handoff-settings`,
  );
  return answer.data.settings ?? {};
}

export async function switchHandoff(client: ApiClient, chatbotId: string, handoffEnabled: boolean): Promise<void> {
  await client.patch(`/chatbot/${encodeURIComponent(chatbotId)}/handoff-settings`, { handoffEnabled });
}

/** A new search or status keeps the previous list up while it loads. */
export const handoffListQuery = (chatbotId: string, search: string, status: string) =>
  queryOptions({
    queryKey: handoffKey(chatbotId, search, status),
    queryFn: () => listHandoffs(api, chatbotId, search, status),
    placeholderData: keepPreviousData,
  });

export const handoffAnalyticsQuery = (chatbotId: string) =>
  queryOptions({ queryKey: handoffAnalyticsKey(chatbotId), queryFn: () => handoffAnalytics(api, chatbotId) });

export const handoffSettingsQuery = (chatbotId: string) =>
  queryOptions({ queryKey: handoffSettingsKey(chatbotId), queryFn: () => handoffSettings(api, chatbotId) });
