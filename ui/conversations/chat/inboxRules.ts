import { stripS3Links } from './citationMarks';
import { firstNonBlank } from './text';
import type { Conversation } from '../types';

export type InboxFilter = 'all' | 'pinned' | 'shared' | 'folder';

/** The first message as a one-line preview. */
export function conversationPreview(conversation: Pick<Conversation, 'messages'>): string {
  const first = conversation.messages[0]?.content ?? '';
  return stripS3Links(first).replace(/\s+/g, ' ').trim();
}

export function isShared(conversation: Pick<Conversation, 'isShared' | 'shareToken'>): boolean {
  return conversation.isShared === true || !!conversation.shareToken;
}

/** The inbox's rows: filtered on the client, pinned first, otherwise in the server's order. */
export function filterInbox(
  conversations: readonly Conversation[],
  filter: InboxFilter,
  folderId: string | null,
  search: string,
): Conversation[] {
  const needle = search.trim().toLowerCase();
  const visible = conversations.filter((c) => {
    if (filter === 'pinned' && !c.isPinned) return false;
    if (filter === 'shared' && !isShared(c)) return false;
    if (filter === 'folder' && (!c.folderId || (folderId !== null && c.folderId !== folderId))) return false;
    if (needle !== '' && !`${c.title ?? ''} ${conversationPreview(c)}`.toLowerCase().includes(needle)) return false;
    return true;
  });
  return [...visible.filter((c) => c.isPinned), ...visible.filter((c) => !c.isPinned)];
}

export function emptyInboxText(filter: InboxFilter, searching: boolean): string {
  if (searching) return 'No conversations match your search.';
  switch (filter) {
    case 'pinned':
      return 'No pinned conversations.';
    case 'shared':
      return 'No shared conversations.';
    case 'folder':
      return 'No conversations in folders.';
    default:
      return 'No conversations yet.';
  }
}

/** "now", "5m", "3h", "2d", else a short local date; empty for a missing or bad time. */
export function relativeTime(iso: string | undefined | null, now: number = Date.now()): string {
  if (!iso) return '';
  const time = Date.parse(iso);
  if (Number.isNaN(time)) return '';
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return 'now';
  if (minutes < 60) return `${minutes}m`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${days}d`;
  return new Date(time).toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
}

export function syncLabel(lastIngestedAt: string | undefined, now: number = Date.now()): string {
  const relative = relativeTime(lastIngestedAt, now);
  if (relative === '') return '';
  if (relative === 'now') return ' · synced just now';
  if (/^\d/.test(relative)) return ` · synced ${relative} ago`;
  return ` · last synced ${relative}`;
}

export interface SourceCounts {
  total: number;
  documents: number;
  lastIngestedAt?: string;
}

type ListAnswer =
  { docs?: { createdAt?: string }[]; totalDocs?: number; pagination?: { totalDocs?: number } } | undefined;

export function listCount(answer: ListAnswer): number {
  return answer?.pagination?.totalDocs ?? answer?.totalDocs ?? answer?.docs?.length ?? 0;
}

/** Counts from the four knowledge lists; a list that failed to load is passed as undefined. */
export function sourceCounts(
  documents: ListAnswer,
  jobs: ListAnswer,
  qna: ListAnswer,
  texts: ListAnswer,
): SourceCounts {
  const documentCount = listCount(documents);
  const candidates = [documents?.docs?.[0]?.createdAt, jobs?.docs?.[0]?.createdAt].filter(
    (t): t is string => typeof t === 'string',
  );
  const lastIngestedAt = candidates.sort().at(-1);
  return {
    total: documentCount + listCount(jobs) + listCount(qna) + listCount(texts),
    documents: documentCount,
    ...(lastIngestedAt ? { lastIngestedAt } : {}),
  };
}

/** A team member's thread: title, else preview, else "New thread"; searchable by title only. */
export function threadTitle(conversation: Conversation): string {
  return firstNonBlank(conversation.title, conversationPreview(conversation), 'New thread');
}

export function filterThreads(conversations: readonly Conversation[], search: string): Conversation[] {
  const needle = search.trim().toLowerCase();
  const visible = conversations.filter((c) => needle === '' || threadTitle(c).toLowerCase().includes(needle));
  return [...visible.filter((c) => c.isPinned), ...visible.filter((c) => !c.isPinned)];
}

export function greeting(hour: number): string {
  if (hour < 12) return 'Good morning';
  if (hour < 18) return 'Good afternoon';
  return 'Good evening';
}
