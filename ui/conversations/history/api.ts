import { infiniteQueryOptions, partialMatchKey, queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';
import { csvAnswerText } from '../../core/records/csvAnswer';
import { appendRange, type DateRange, rangeQuery, type RangeQuery } from '../../core/records/dateRanges';
import type { Conversation } from '../types';
import { anyTranslating, type ConversationPage } from './historyRows';

export const PAGE_SIZE = 50;
const EXPORT_LIMIT = '500';

/** One list of chat logs: a bot's, narrowed by the search and the period (start and end for 'custom'). */
export interface ChatlogFilter {
  chatbotId: string;
  search: string;
  range: DateRange;
  start: string;
  end: string;
}

export const chatlogsAll = ['chatlogs'] as const;
/** Every list of one bot, whatever its search and period (filters match as partial objects). */
export const chatlogsOfChatbotKey = (chatbotId: string) => [...chatlogsAll, 'list', { chatbotId }] as const;
export const chatlogsKey = (filter: ChatlogFilter) => [...chatlogsAll, 'list', filter] as const;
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

const LIST_FRESH_MS = 60_000;
const KEEP_MS = 300_000;
const TRANSLATING_REFRESH_MS = 3000;
const ALLOWANCE_REFRESH_MS = 10_000;
const FOLLOW_MS = 2500;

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
export function bulkExportName(chatbotName: string | undefined): string {
  return `${(chatbotName ?? 'chat').replace(/\s+/g, '-')}-chat-logs.csv`;
}

/**
 * The chat-log pages of one bot and filter. Page n + 1 follows while the last
 * page says there is more; the previous result stays up while a new filter
 * loads (never another bot's); the list refreshes every 3 s while anything
 * listed is translating.
 */
export const chatlogsQuery = (filter: ChatlogFilter) =>
  infiniteQueryOptions({
    queryKey: chatlogsKey(filter),
    queryFn: ({ pageParam }) =>
      listConversationPage(
        api,
        filter.chatbotId,
        pageParam,
        filter.search,
        rangeQuery(filter.range, filter.start, filter.end),
      ),
    initialPageParam: 1,
    getNextPageParam: (last: ConversationPage, pages) =>
      last.pagination?.hasNextPage === true ? pages.length + 1 : undefined,
    placeholderData: (previous, previousQuery) =>
      previousQuery && partialMatchKey(previousQuery.queryKey, chatlogsOfChatbotKey(filter.chatbotId))
        ? previous
        : undefined,
    staleTime: LIST_FRESH_MS,
    gcTime: KEEP_MS,
    refetchInterval: (current) => (anyTranslating(current.state.data?.pages) ? TRANSLATING_REFRESH_MS : false),
  });

export const chatlogDetailQuery = (id: string) =>
  queryOptions({
    queryKey: chatlogDetailKey(id),
    queryFn: () => getConversation(api, id),
    staleTime: LIST_FRESH_MS,
    gcTime: KEEP_MS,
  });

/** The account's translation allowance, refreshed while it is shown. */
export const translationAllowanceQuery = () =>
  queryOptions({ queryKey: canTranslateKey, queryFn: () => canTranslate(api), refetchInterval: ALLOWANCE_REFRESH_MS });

/** Follows one conversation's translation; `onStatus` hears each answer before the query settles. */
export const translationStatusQuery = (
  conversationId: string,
  onStatus: (status: TranslationStatus | null) => Promise<void> | void,
) =>
  queryOptions({
    queryKey: translationKey(conversationId),
    queryFn: async () => {
      const status = await translationStatus(api, conversationId);
      await onStatus(status);
      return status;
    },
    refetchInterval: FOLLOW_MS,
    gcTime: 0,
  });
