import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';
import type { AiModel } from '../../core/chatbots/chatbot';
import { normaliseConversation, withPinnedFlag } from './chatMessages';
import type { UploadLimits } from './attachmentRules';
import type { DocumentStatus } from './documentFollower';
import { sourceCounts, type SourceCounts } from './inboxRules';
import type { Conversation } from '../types';
import { refreshOn } from '../../core/queries/refresh';

export const CONVERSATION_LIST_LIMIT = 30;

/*
 * Keys name a family first and filter it with an object, so that a shorter key
 * reaches every filter below it: ['chat-doc-limits', { chatbotId }] matches the
 * limits of each of that bot's conversations.
 */
export const conversationsKey = (chatbotId: string) => ['conversations', { chatbotId }] as const;
export const conversationKey = (conversationId: string) => ['conversation', conversationId] as const;
export const aiModelsForMeKey = ['ai-models-for-me'] as const;
export const sourceCountsKey = (chatbotId: string) => ['source-counts', { chatbotId }] as const;
export const foldersKey = (chatbotId: string) => ['conversation-folders', { chatbotId }] as const;
export const chatDocLimitsAll = ['chat-doc-limits'] as const;
export const chatDocLimitsPrefix = (chatbotId: string) => [...chatDocLimitsAll, { chatbotId }] as const;
export const chatDocLimitsKey = (chatbotId: string, conversationId: string | null) =>
  [...chatDocLimitsAll, { chatbotId, conversationId }] as const;

const MODELS_FRESH_MS = 300_000;
const SOURCE_COUNTS_FRESH_MS = 60_000;
const LIMITS_FRESH_MS = 60_000;

// A plan decides the attachment limits and the models offered.
refreshOn('billingReturn', chatDocLimitsAll, aiModelsForMeKey);

export interface Folder {
  id: string;
  name: string;
}

export async function createConversation(client: ApiClient, chatbotId: string): Promise<string> {
  const answer = await client.post<Envelope<{ conversation: { id: string } }>>('/conversations', { chatbotId });
  return answer.data.conversation.id;
}

export async function getConversation(client: ApiClient, conversationId: string): Promise<Conversation> {
  const answer = await client.get<Envelope<Conversation>>(`/conversations/${encodeURIComponent(conversationId)}`);
  return normaliseConversation(answer.data);
}

export async function listConversations(
  client: ApiClient,
  chatbotId: string,
  limit = CONVERSATION_LIST_LIMIT,
): Promise<Conversation[]> {
  const query = new URLSearchParams({
    chatbotId,
    page: '1',
    limit: String(limit),
    sortBy: 'createdAt',
    sortOrder: 'desc',
  });
  const answer = await client.get<Envelope<{ docs?: Conversation[] }>>(`/conversations?${query.toString()}`);
  return (answer.data.docs ?? []).map((c) => withPinnedFlag({ ...c, messages: c.messages }));
}

export async function togglePin(client: ApiClient, conversationId: string): Promise<void> {
  await client.patch(`/conversations/${encodeURIComponent(conversationId)}/pin`, {});
}

/** The share link, or null when the answer has none. */
export async function createShareLink(client: ApiClient, conversationId: string): Promise<string | null> {
  const answer = await client.post<Envelope<{ shareUrl?: string; url?: string } | null>>(
    `/conversations/${encodeURIComponent(conversationId)}/share`,
  );
  return answer.data?.shareUrl ?? answer.data?.url ?? null;
}

export async function deleteConversation(client: ApiClient, chatbotId: string, conversationId: string): Promise<void> {
  await client.delete('/conversations', {
    chatbotId,
    conversationIds: [conversationId],
    excludeIds: [],
    isSelectAll: false,
  });
}

/** The models this user may pick; the general list when the personal one fails. */
export async function aiModelsForMe(client: ApiClient): Promise<AiModel[]> {
  try {
    const answer = await client.get<Envelope<AiModel[]>>('/ai-model-config-provider/ai-models/for-me');
    return answer.data;
  } catch {
    const answer = await client.get<Envelope<AiModel[]>>('/ai-model-config-provider/ai-models');
    return answer.data;
  }
}

export async function listFolders(client: ApiClient, chatbotId: string): Promise<Folder[]> {
  const answer = await client.get<Envelope<Folder[]>>(
    `/conversation-folders?chatbotId=${encodeURIComponent(chatbotId)}`,
  );
  return answer.data;
}

export async function createFolder(client: ApiClient, chatbotId: string, name: string): Promise<void> {
  await client.post('/conversation-folders', { chatbotId, name });
}

export async function moveConversation(
  client: ApiClient,
  conversationId: string,
  folderId: string | null,
): Promise<void> {
  await client.post(
    '/conversation-folders/move-conversation',
    folderId === null ? { conversationId } : { conversationId, folderId },
  );
}

type ListData = Parameters<typeof sourceCounts>[0];

/** The bot's knowledge counts from the four lists; a list that fails counts as none. */
export async function fetchSourceCounts(client: ApiClient, chatbotId: string): Promise<SourceCounts> {
  const list = async (path: string, sortOrder: 'asc' | 'desc'): Promise<ListData> => {
    const query = new URLSearchParams({ chatbotId, page: '1', limit: '50', sortBy: 'createdAt', sortOrder });
    try {
      return (await client.get<Envelope<ListData>>(`${path}?${query.toString()}`)).data;
    } catch {
      return undefined;
    }
  };
  const [documents, jobs, qna, texts] = await Promise.all([
    list('/crawl/documents', 'desc'),
    list('/crawl/jobs', 'desc'),
    list('/qna', 'asc'),
    list('/text-training', 'asc'),
  ]);
  return sourceCounts(documents, jobs, qna, texts);
}

export async function fetchUploadLimits(
  client: ApiClient,
  chatbotId: string,
  conversationId: string | null,
): Promise<UploadLimits> {
  const chatbot = encodeURIComponent(chatbotId);
  const path =
    conversationId === null
      ? `/chatbot/${chatbot}/chat-documents/tier-limits`
      : `/chatbot/${chatbot}/chat-documents/upload-limits/${encodeURIComponent(conversationId)}`;
  return (await client.get<Envelope<{ limits: UploadLimits }>>(path)).data.limits;
}

export async function uploadChatDocument(
  client: ApiClient,
  chatbotId: string,
  conversationId: string,
  file: File,
): Promise<{ id: string; fileName: string }> {
  const form = new FormData();
  form.append('file', file, file.name);
  form.append('conversationId', conversationId);
  const answer = await client.post<Envelope<{ document: { id: string; fileName: string } }>>(
    `/chatbot/${encodeURIComponent(chatbotId)}/chat-documents/upload`,
    form,
    { hasFiles: true },
  );
  return answer.data.document;
}

export async function fetchDocumentStatus(
  client: ApiClient,
  chatbotId: string,
  documentId: string,
): Promise<DocumentStatus> {
  const answer = await client.get<Envelope<{ status: DocumentStatus }>>(
    `/chatbot/${encodeURIComponent(chatbotId)}/chat-documents/${encodeURIComponent(documentId)}/status`,
  );
  return answer.data.status;
}

export async function citationDownloadUrl(
  client: ApiClient,
  chatbotId: string,
  s3Uri: string,
): Promise<string | undefined> {
  const query = new URLSearchParams({ s3Uri, chatbotId });
  const answer = await client.get<Envelope<{ downloadUrl?: string } | null>>(
    `/chatbot/citation/download?${query.toString()}`,
  );
  return answer.data?.downloadUrl;
}

export const conversationListQuery = (chatbotId: string) =>
  queryOptions({ queryKey: conversationsKey(chatbotId), queryFn: () => listConversations(api, chatbotId) });

export const conversationQuery = (conversationId: string) =>
  queryOptions({
    queryKey: conversationKey(conversationId),
    queryFn: () => getConversation(api, conversationId),
    // Reloaded whenever the conversation is opened again: a copy loaded while
    // a reply streamed lacks the reply.
    staleTime: 0,
    refetchOnReconnect: false,
  });

export const foldersQuery = (chatbotId: string) =>
  queryOptions({ queryKey: foldersKey(chatbotId), queryFn: () => listFolders(api, chatbotId) });

export const sourceCountsQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: sourceCountsKey(chatbotId),
    queryFn: () => fetchSourceCounts(api, chatbotId),
    staleTime: SOURCE_COUNTS_FRESH_MS,
  });

export const aiModelsForMeQuery = () =>
  queryOptions({ queryKey: aiModelsForMeKey, queryFn: () => aiModelsForMe(api), staleTime: MODELS_FRESH_MS });

export const uploadLimitsQuery = (chatbotId: string, conversationId: string | null) =>
  queryOptions({
    queryKey: chatDocLimitsKey(chatbotId, conversationId),
    queryFn: () => fetchUploadLimits(api, chatbotId, conversationId),
    staleTime: LIMITS_FRESH_MS,
    retry: false,
  });
