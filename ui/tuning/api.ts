import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { setDefaultModel } from '../core/chatbots/api';
import { setAvailableModels, setTextPrompt } from '../core/chatbots/configuration';
import type { TuneRequest } from './savePlan';

/** A saved instruction prompt: the account's own, or one the service offers (never changed). */
export interface AiPrompt {
  id: string;
  name: string;
  prompt: string;
  type: 'CUSTOM' | 'SYSTEM_GENERATED';
}

export type PromptKind = 'custom' | 'system';

export const aiPromptsAll = ['ai-prompts'] as const;
export const aiPromptsKey = (kind: PromptKind, chatbotId: string) => [...aiPromptsAll, kind, chatbotId] as const;

export async function listPrompts(client: ApiClient, kind: PromptKind, chatbotId: string): Promise<AiPrompt[]> {
  const query = new URLSearchParams({ page: '1', limit: '100', sortBy: 'createdAt', sortOrder: 'desc', chatbotId });
  const answer = await client.get<Envelope<{ docs?: AiPrompt[] }>>(`/ai-prompts/${kind}?${query.toString()}`);
  return answer.data.docs ?? [];
}

export async function createPrompt(
  client: ApiClient,
  input: { name: string; prompt: string; chatbotId: string; isActive: boolean },
): Promise<AiPrompt> {
  const answer = await client.post<Envelope<{ prompt: AiPrompt }>>('/ai-prompts', input);
  return answer.data.prompt;
}

export async function updatePrompt(
  client: ApiClient,
  id: string,
  body: { prompt?: string; isActive?: boolean; chatbotId: string },
): Promise<void> {
  await client.patch(`/ai-prompts/${encodeURIComponent(id)}`, body);
}

export async function deletePrompt(client: ApiClient, id: string): Promise<void> {
  await client.delete(`/ai-prompts/${encodeURIComponent(id)}`);
}

/** Sends one planned request of a save or a clear. */
export async function sendTuneRequest(client: ApiClient, chatbotId: string, request: TuneRequest): Promise<void> {
  switch (request.op) {
    case 'setDefaultModel':
      return setDefaultModel(client, chatbotId, request.aiModelId);
    case 'setAvailableModels':
      return setAvailableModels(client, chatbotId, request.availableModelIds);
    case 'setTextPrompt':
      return setTextPrompt(client, chatbotId, request.textPrompt);
    case 'updatePrompt': {
      const { id, prompt, isActive } = request;
      return updatePrompt(client, id, { ...(prompt === undefined ? {} : { prompt }), isActive, chatbotId });
    }
  }
}

export const promptsQuery = (kind: PromptKind, chatbotId: string) =>
  queryOptions({ queryKey: aiPromptsKey(kind, chatbotId), queryFn: () => listPrompts(api, kind, chatbotId) });
