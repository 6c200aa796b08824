import type { ApiClient, Envelope } from '../../core/api/ApiClient';
import { csvAnswerText } from '../../core/records/csvAnswer';
import { appendRange, type DateRange, type RangeQuery } from '../../core/records/dateRanges';
import type { Conversation } from '../types';
import type { ConversationPage } from './historyRows';

export const PAGE_SIZE = 50;
const EXPORT_LIMIT = '500';

export const chatlogsAll = ['chatlogs'] as const;
export const chatlogsKey = (chatbotId: string, search: string, range: DateRange, start: string, end: string) =>
  [...chatlogsAll, chatbotId, search, range, start, end] as const;
export const chatlogDetailsAll = ['chatlog-detail'] as const;
export const chatlogDetailKey = (id: string) => [...chatlogDetailsAll, id] as const;
export const canTranslateKey = ['can-translate'] as const;
export const translationKey = (id: string) => ['chatlog-translation', id] as const;

export const TRANSLATION_LANGUAGES = [
  'English',
  'Spanish',
  'French',
  'German',
  'Portuguese',
  'Italian',
  'Dutch',
  'Hindi',
  'Chinese',
  'Japanese',
  'Korean',
  'Arabic',
  'Russian',
  'Turkish',
  'Vietnamese',
  'Polish',
] as const;

export type TranslationStatus = 'TRANSLATING' | 'TRANSLATED' | 'FAILED' | 'ORIGINAL';

export async function listConversationPage(
  client: ApiClient,
  chatbotId: string,
  page: number,
  search: string,
  range: RangeQuery,
): Promise<ConversationPage> {
  const params = new URLSearchParams({
    chatbotId,
    page: String(page),
    limit: String(PAGE_SIZE),
    sortBy: 'createdAt',
    sortOrder: 'desc',
  });
  if (search !== '') params.set('search', search);
  appendRange(params, range);
  const answer = await client.get<Envelope<ConversationPage>>(`/conversations?${params.toString()}`);
  return { docs: answer.data.docs, pagination: answer.data.pagination };
}

export async function getConversation(client: ApiClient, id: string): Promise<Conversation> {
  const answer = await client.get<Envelope<Conversation>>(`/conversations/${encodeURIComponent(id)}`);
  return answer.data;
}

export interface TranslationAllowance {
  canTranslate: boolean;
  remainingTokens?: number;
}

export async function canTranslate(client: ApiClient): Promise<TranslationAllowance> {
  const answer = await client.get<Envelope<TranslationAllowance>>('/translation/can-translate');
  return answer.data;
}

export async function startTranslation(
  client: ApiClient,
  chatbotId: string,
  conversationIds: string[],
  language: string,
): Promise<void> {
  await client.post('/translation/translate', {
    conversationIds,
    chatbotId,
    language,
    isSelectAll: false,
    excludeIds: [],
  });
}

export async function translationStatus(client: ApiClient, conversationId: string): Promise<TranslationStatus | null> {
  const answer = await client.get<Envelope<{ status?: { translationStatus?: TranslationStatus } }>>(
    `/translation/status/${encodeURIComponent(conversationId)}`,
  );
  return answer.data.status?.translationStatus ?? null;
}

/** The query of the export and of e-mailing several transcripts. */
export function exportParams(chatbotId: string, search: string, range: RangeQuery, ids: string[]): URLSearchParams {
  const params = new URLSearchParams({
    chatbotId,
    page: '1',
    limit: EXPORT_LIMIT,
    sortBy: 'createdAt',
    sortOrder: 'desc',
    fileType: 'csv',
    isSelectAll: 'false',
    search,
  });
  appendRange(params, range);
  for (const id of ids) params.append('exportIds', id);
  return params;
}

/** The CSV text of the chosen conversations; a refusal becomes an ApiError with the body's message. */
export async function exportConversationsCsv(client: ApiClient, params: URLSearchParams): Promise<string> {
  const query = new URLSearchParams(params);
  query.set('isDownload', 'true');
  return csvAnswerText(await client.getRaw(`/conversations?${query.toString()}`));
}

export async function emailConversations(client: ApiClient, params: URLSearchParams): Promise<void> {
  const query = new URLSearchParams(params);
  query.set('isSentToEmail', 'true');
  await client.get(`/conversations?${query.toString()}`);
}

export async function emailConversation(client: ApiClient, conversationId: string): Promise<void> {
  await client.post('/conversations/send-to-emails', { conversationId });
}

export async function deleteConversations(client: ApiClient, chatbotId: string, conversationIds: string[]) {
  await client.delete('/conversations', { chatbotId, conversationIds, excludeIds: [], isSelectAll: false });
}

/** The file name of a bulk export: the bot's name with white space as hyphens. */
export function bulkExportName(botName: string | undefined): string {
  return `${(botName ?? 'chat').replace(/\s+/g, '-')}-chat-logs.csv`;
}
