import { partialMatchKey, queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { IN_PROGRESS_STATUSES } from './sourceRules';

export interface KnowledgeDocument {
  id: string;
  fileName?: string;
  mimeType?: string;
  url?: string;
  status: string;
  errorMessage?: string;
  charCount?: number;
  fileSize?: number;
  uploadedAt?: string;
  processedAt?: string;
}

export interface KnowledgeAnalytics {
  documentFileCount?: { count?: number };
  characterUsage?: { files?: number };
  fileStats?: { total?: number; indexed?: number; pending?: number; processing?: number; failed?: number };
}

export interface CrawlJob {
  id: string;
  url: string;
  status?: string;
  urlsCrawled?: number;
  createdAt?: string;
}

export interface TextTraining {
  id: string;
  content: string;
}

export interface QnaPair {
  id: string;
  question: string;
  answer: string;
}

export type DocumentSortKey = 'fileName' | 'status' | 'charCount' | 'createdAt' | 'completedAt';

/** One page of one bot's documents. */
export interface DocumentFilter {
  chatbotId: string;
  page: number;
  limit: number;
  sortBy: DocumentSortKey;
  sortOrder: 'asc' | 'desc';
  search: string;
  status: string;
}

export interface DocumentPage {
  documents: KnowledgeDocument[];
  totalPages?: number;
  total?: number;
}

/** Keys: every list of a bot matches `…OfChatbot` as a partial key, so one call refreshes all its pages. */
export const knowledgeKeys = {
  documentsOfChatbot: (chatbotId: string) => ['kb-docs', 'list', { chatbotId }] as const,
  documents: (filter: DocumentFilter) => ['kb-docs', 'list', filter] as const,
  analytics: (chatbotId: string) => ['kb-analytics', { chatbotId }] as const,
  crawlJobs: (chatbotId: string) => ['crawl-jobs', { chatbotId }] as const,
  texts: (chatbotId: string) => ['text-training', { chatbotId }] as const,
  qna: (chatbotId: string) => ['qna', { chatbotId }] as const,
};

/** The short lists (jobs, texts, pairs) show their first 50 entries. */
const SHORT_LIST = '50';
const POLL_MS = 5000;
const CRAWL_POLL_MS = 15_000;

function shortListParams(chatbotId: string, sortOrder: 'asc' | 'desc'): URLSearchParams {
  return new URLSearchParams({ chatbotId, page: '1', limit: SHORT_LIST, sortBy: 'createdAt', sortOrder });
}

export async function listKnowledgeDocuments(client: ApiClient, filter: DocumentFilter): Promise<DocumentPage> {
  const params = new URLSearchParams({
    chatbotId: filter.chatbotId,
    page: String(filter.page),
    limit: String(filter.limit),
    sortBy: filter.sortBy,
    sortOrder: filter.sortOrder,
  });
  if (filter.search !== '') params.set('search', filter.search);
  if (filter.status !== '') params.set('status', filter.status);
  const answer = await client.get<
    Envelope<{ documents?: KnowledgeDocument[]; pagination?: { totalPages?: number; total?: number } }>
  >(`/crawl/documents?${params.toString()}`);
  return {
    documents: answer.data.documents ?? [],
    totalPages: answer.data.pagination?.totalPages,
    total: answer.data.pagination?.total,
  };
}

export async function getKnowledgeAnalytics(client: ApiClient, chatbotId: string): Promise<KnowledgeAnalytics> {
  const params = new URLSearchParams({ chatbotId });
  const answer = await client.get<Envelope<KnowledgeAnalytics | null>>(`/crawl/analytics?${params.toString()}`);
  return answer.data ?? {};
}

export async function uploadKnowledgeDocument(client: ApiClient, chatbotId: string, file: File): Promise<void> {
  const form = new FormData();
  form.append('file', file);
  form.append('chatbotId', chatbotId);
  await client.post('/documents/upload', form, { hasFiles: true });
}

export async function deleteKnowledgeDocuments(
  client: ApiClient,
  chatbotId: string,
  ids: readonly string[],
  search: string,
): Promise<void> {
  await client.delete('/crawl/documents', {
    chatbotId,
    jobIds: ids,
    excludeIds: [],
    isSelectAll: false,
    ...(search !== '' ? { search } : {}),
  });
}

/** Where a document can be read: the address the download finally reached, or null. */
export async function resolveDocumentLink(client: ApiClient, documentId: string): Promise<string | null> {
  try {
    const response = await client.getRaw(`/documents/download/${encodeURIComponent(documentId)}`);
    return response.ok || response.redirected ? response.url : null;
  } catch {
    return null;
  }
}

export async function listCrawlJobs(client: ApiClient, chatbotId: string): Promise<CrawlJob[]> {
  const params = shortListParams(chatbotId, 'desc');
  params.set('jobType', 'CRAWL');
  const answer = await client.get<Envelope<{ crawlJobs?: CrawlJob[] }>>(`/crawl/jobs?${params.toString()}`);
  return answer.data.crawlJobs ?? [];
}

export async function startCrawl(
  client: ApiClient,
  input: { chatbotId: string; url: string; maxDepth: number; pageType: string },
): Promise<void> {
  await client.post('/crawl/jobs', { ...input, jobType: 'CRAWL' });
}

export async function listTextTrainings(client: ApiClient, chatbotId: string): Promise<TextTraining[]> {
  const params = shortListParams(chatbotId, 'asc');
  const answer = await client.get<Envelope<{ textTrainings?: TextTraining[] }>>(`/text-training?${params.toString()}`);
  return answer.data.textTrainings ?? [];
}

export async function createTextTraining(client: ApiClient, chatbotId: string, content: string): Promise<void> {
  await client.post('/text-training', { chatbotId, content });
}

export async function listQnaPairs(client: ApiClient, chatbotId: string): Promise<QnaPair[]> {
  const params = shortListParams(chatbotId, 'asc');
  const answer = await client.get<Envelope<{ qnaPairs?: QnaPair[] }>>(`/qna?${params.toString()}`);
  return answer.data.qnaPairs ?? [];
}

export async function createQnaPair(
  client: ApiClient,
  input: { chatbotId: string; question: string; answer: string },
): Promise<void> {
  await client.post('/qna', input);
}

/**
 * A page stays on screen while the next one of the same bot loads (never one of
 * another bot); the list polls while anything listed is in progress.
 */
export const documentsQuery = (filter: DocumentFilter) =>
  queryOptions({
    queryKey: knowledgeKeys.documents(filter),
    queryFn: () => listKnowledgeDocuments(api, filter),
    placeholderData: (previous, previousQuery) =>
      previousQuery && partialMatchKey(previousQuery.queryKey, knowledgeKeys.documentsOfChatbot(filter.chatbotId))
        ? previous
        : undefined,
    refetchInterval: (query) => documentsPollInterval(query.state.data),
  });

/** Polls while the figures say something is pending or processing. */
export const analyticsQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: knowledgeKeys.analytics(chatbotId),
    queryFn: () => getKnowledgeAnalytics(api, chatbotId),
    refetchInterval: (query) => analyticsPollInterval(query.state.data),
  });

export const crawlJobsQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: knowledgeKeys.crawlJobs(chatbotId),
    queryFn: () => listCrawlJobs(api, chatbotId),
    refetchInterval: CRAWL_POLL_MS,
  });

export const textTrainingsQuery = (chatbotId: string) =>
  queryOptions({ queryKey: knowledgeKeys.texts(chatbotId), queryFn: () => listTextTrainings(api, chatbotId) });

export const qnaPairsQuery = (chatbotId: string) =>
  queryOptions({ queryKey: knowledgeKeys.qna(chatbotId), queryFn: () => listQnaPairs(api, chatbotId) });

/** How often a page of documents is asked again: while any row on it is still in progress. */
export function documentsPollInterval(page: DocumentPage | undefined): number | false {
  return page?.documents.some((doc) => IN_PROGRESS_STATUSES.has(doc.status)) === true ? POLL_MS : false;
}

export function analyticsPollInterval(analytics: KnowledgeAnalytics | undefined): number | false {
  return pendingCount(analytics) > 0 ? POLL_MS : false;
}

/** Pending and processing documents together, as the statistics strip counts them. */
export function pendingCount(analytics: KnowledgeAnalytics | undefined): number {
  return (analytics?.fileStats?.pending ?? 0) + (analytics?.fileStats?.processing ?? 0);
}
