import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import type { Chatbot } from '../core/chatbots/chatbot';

export const deployKeys = {
  chatbot: (id: string) => ['chatbot', id] as const,
  whitelist: (id: string) => ['whitelist', id] as const,
};

/** A partial change of the deployment protections: each switch sends only its own member. */
export interface DomainSettingsChange {
  rateLimit?: { enabled: boolean; rateLimitMessages?: number; rateLimitWindowMinutes?: number };
  domainActive?: boolean;
  domains?: string[];
}

const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

export async function getChatbot(client: ApiClient, id: string): Promise<Chatbot> {
  const answer = await client.get<Envelope<{ chatbot: Chatbot }>>(path(id));
  return answer.data.chatbot;
}

/** Whether visitors must sign in before chatting. */
export async function getWhitelist(client: ApiClient, id: string): Promise<boolean> {
  const answer = await client.get<Envelope<{ enabled?: boolean }>>(`${path(id)}/whitelist`);
  return answer.data.enabled === true;
}

export async function toggleWhitelist(client: ApiClient, id: string, enabled: boolean): Promise<void> {
  await client.patch(`${path(id)}/whitelist/toggle`, { enabled });
}

export async function updateDomainSettings(client: ApiClient, id: string, change: DomainSettingsChange): Promise<void> {
  await client.patch(`${path(id)}/domain`, change);
}

export const chatbotQuery = (id: string) =>
  queryOptions({ queryKey: deployKeys.chatbot(id), queryFn: () => getChatbot(api, id) });

export const whitelistQuery = (id: string) =>
  queryOptions({ queryKey: deployKeys.whitelist(id), queryFn: () => getWhitelist(api, id), retry: false });
