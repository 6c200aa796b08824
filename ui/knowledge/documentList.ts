import type { DocumentSortKey, KnowledgeAnalytics } from './api';

export interface DocumentSort {
  key: DocumentSortKey;
  order: 'asc' | 'desc';
}

export const DEFAULT_DOCUMENT_SORT: DocumentSort = { key: 'createdAt', order: 'desc' };
export const DOCUMENT_PAGE_SIZES = [10, 25, 50, 100] as const;
export const DEFAULT_DOCUMENT_PAGE_SIZE = 25;

/** A header already sorting flips its order; any other header takes over, newest or largest first. */
export function nextDocumentSort(current: DocumentSort, key: DocumentSortKey): DocumentSort {
  if (current.key === key) return { key, order: current.order === 'asc' ? 'desc' : 'asc' };
  return { key, order: 'desc' };
}

export interface DocumentPaging {
  page: number;
  limit: number;
  /** The server's count for the filter, when it sent one. */
  total: number | undefined;
  totalPages: number | undefined;
  shown: number;
  /** Pending and processing documents of the bot. */
  inProgress: number;
}

export interface DocumentFooter {
  countText: string;
  pages: number;
  canGoBack: boolean;
  canGoOn: boolean;
}

export function documentFooter({ page, limit, total, totalPages, shown, inProgress }: DocumentPaging): DocumentFooter {
  const count = total ?? shown;
  const range = count === 0 ? 'No documents' : `${(page - 1) * limit + 1}–${Math.min(page * limit, count)} of ${count}`;
  const pages = Math.max(1, totalPages ?? 0);
  return {
    countText: inProgress > 0 ? `${range} · ${inProgress} processing…` : range,
    pages,
    canGoBack: page > 1,
    canGoOn: page < pages,
  };
}

/** "Dec 04, 2026"; "–" without a date. */
export function shortDate(iso: string | undefined): string {
  if (iso === undefined || iso === '') return '–';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '–';
  return date.toLocaleDateString('en-US', { month: 'short', day: '2-digit', year: 'numeric' });
}

export interface DocumentStats {
  documents: number;
  characters: number;
  indexed: number;
  inProgress: number;
  failed: number;
}

export function documentStats(analytics: KnowledgeAnalytics): DocumentStats {
  const files = analytics.fileStats ?? {};
  return {
    documents: analytics.documentFileCount?.count ?? files.total ?? 0,
    characters: analytics.characterUsage?.files ?? 0,
    indexed: files.indexed ?? 0,
    inProgress: (files.pending ?? 0) + (files.processing ?? 0),
    failed: files.failed ?? 0,
  };
}

/** The status filter: "" asks for every status. */
export const DOCUMENT_STATUS_FILTERS = [
  { value: '', label: 'All statuses' },
  { value: 'PENDING', label: 'Pending' },
  { value: 'PROCESSING', label: 'Processing' },
  { value: 'COMPLETED', label: 'Indexed' },
  { value: 'FAILED', label: 'Failed' },
] as const;

export const ACCEPTED_DOCUMENT_TYPES = '.pdf,.doc,.docx,.xls,.xlsx,.csv,.txt,.md';

export function deleteQuestion(count: number): string {
  return `Delete ${count} document${count > 1 ? 's' : ''}? The agent will stop citing them. This cannot be undone.`;
}
