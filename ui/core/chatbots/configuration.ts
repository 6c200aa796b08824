import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../api/ApiClient';
import type { AiModel, Chatbot } from './chatbot';

/**
 * One bot's configuration as more than one folder changes it: the record,
 * its models, prompt text, name and widget look.
 */
/** One bot's record, under ["chatbot", id]; views that change a bot refresh it. */
export const chatbotRecordsKey = ['chatbot'] as const;
export const chatbotKey = (id: string) => [...chatbotRecordsKey, id] as const;
export const aiModelsKey = ['ai-models'] as const;

const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

export async function getChatbot(client: ApiClient, id: string): Promise<Chatbot> {
  const answer = await client.get<Envelope<{ chatbot: Chatbot }>>(path(id));
  return answer.data.chatbot;
}

/** Renames the bot and sets its visibility in one call. */
export async function renameChatbot(client: ApiClient, id: string, name: string, isPublic: boolean): Promise<void> {
  await client.patch(`${path(id)}/name`, { name, isPublic });
}

export async function setTextPrompt(client: ApiClient, id: string, textPrompt: string | null): Promise<void> {
  await client.patch(`${path(id)}/text-prompt`, { textPrompt });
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

/** A partial change of the deployment protections: each switch sends only its own member. */
export interface DomainSettingsChange {
  rateLimit?: { enabled: boolean; rateLimitMessages?: number; rateLimitWindowMinutes?: number };
  domainActive?: boolean;
  domains?: string[];
}

/** Whether visitors must sign in before chatting (the collaborator whitelist is enforced). */
export async function toggleWhitelist(client: ApiClient, id: string, enabled: boolean): Promise<void> {
  await client.patch(`${path(id)}/whitelist/toggle`, { enabled });
}

export async function updateDomainSettings(client: ApiClient, id: string, change: DomainSettingsChange): Promise<void> {
  await client.patch(`${path(id)}/domain`, change);
}

export async function listAiModels(client: ApiClient): Promise<AiModel[]> {
  const answer = await client.get<Envelope<AiModel[]>>('/ai-model-config-provider/ai-models');
  return answer.data;
}

export const chatbotQuery = (id: string) =>
  queryOptions({ queryKey: chatbotKey(id), queryFn: () => getChatbot(api, id) });

export const aiModelsQuery = () => queryOptions({ queryKey: aiModelsKey, queryFn: () => listAiModels(api) });
