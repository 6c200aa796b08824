import type { Conversation, Message } from '../types';

/** One page of the chat-log list as the backend answers it. */
export interface ConversationPage {
  docs: Conversation[];
  pagination?: { hasNextPage?: boolean; totalDocs?: number };
}

export type SortOrder = 'desc' | 'asc';

const languageNames = new Intl.DisplayNames(['en'], { type: 'language' });
const regionNames = new Intl.DisplayNames(['en'], { type: 'region' });

/** A two- or three-letter code as its English name ("es" → "Spanish"); other text as it is. */
export function displayLanguage(code: string | undefined | null): string {
  if (code === undefined || code === null || code === '') return '';
  if (/^[A-Za-z]{2,3}$/.test(code)) {
    try {
      return languageNames.of(code.toLowerCase()) ?? code;
    } catch {
      return code;
    }
  }
  return code;
}

export function countryName(code: string | undefined | null): string {
  if (code === undefined || code === null || code === '') return 'Unknown';
  if (/^[A-Za-z]{2}$/.test(code)) {
    try {
      return regionNames.of(code.toUpperCase()) ?? code;
    } catch {
      return code;
    }
  }
  return code;
}

/** The pair of regional-indicator symbols of a two-letter code, else a globe. */
export function countryFlag(code: string | undefined | null): string {
  if (!code || !/^[A-Za-z]{2}$/.test(code)) return '🌐';
  const upper = code.toUpperCase();
  return String.fromCodePoint(0x1f1e6 + upper.charCodeAt(0) - 65, 0x1f1e6 + upper.charCodeAt(1) - 65);
}

/** When the conversation started: its first message, else the record itself; unreadable counts as 0. */
export function startedAt(conversation: Conversation): number {
  const text = conversation.messages[0]?.createdAt ?? conversation.createdAt;
  const time = Date.parse(text);
  return Number.isNaN(time) ? 0 : time;
}

/**
 * The rows shown: the loaded pages joined with each conversation once (the
 * first occurrence wins), narrowed to a display language when one is chosen,
 * and ordered by start time.
 */
export function anyTranslating(pages: readonly ConversationPage[] | undefined): boolean {
  return (pages ?? []).some((page) => page.docs.some((row) => row.translationStatus === 'TRANSLATING'));
}

export function shownRows(pages: readonly ConversationPage[], language: string, order: SortOrder): Conversation[] {
  const seen = new Set<string>();
  const rows: Conversation[] = [];
  for (const page of pages) {
    for (const conversation of page.docs) {
      if (seen.has(conversation.id)) continue;
      seen.add(conversation.id);
      rows.push(conversation);
    }
  }
  const narrowed = language === '' ? rows : rows.filter((row) => displayLanguage(row.detectedLanguage) === language);
  const sign = order === 'desc' ? -1 : 1;
  return narrowed
    .map((row, index) => ({ row, index, time: startedAt(row) }))
    .sort((a, b) => (a.time === b.time ? a.index - b.index : sign * (a.time - b.time)))
    .map(({ row }) => row);
}

/** The languages the filter offers: the distinct display languages of the loaded rows, sorted. */
export function languageOptions(pages: readonly ConversationPage[]): string[] {
  const names = new Set<string>();
  for (const page of pages) {
    for (const conversation of page.docs) {
      const name = displayLanguage(conversation.detectedLanguage);
      if (name !== '') names.add(name);
    }
  }
  return [...names].sort((a, b) => a.localeCompare(b));
}

/** The total of the last loaded page, else the number of loaded rows. */
export function totalConversations(pages: readonly ConversationPage[], loadedRows: number): number {
  return pages.at(-1)?.pagination?.totalDocs ?? loadedRows;
}

export function lastMessagePreview(conversation: Conversation): string {
  const content = conversation.messages[0]?.content;
  const collapsed = content?.replace(/\s+/g, ' ').trim() ?? '';
  return collapsed === '' ? '-' : collapsed;
}

export function plural(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

/** "just now", "5 minutes ago", "1 hour ago", "3 days ago". */
export function relativeAge(time: number, now = Date.now()): string {
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${plural(minutes, 'minute')} ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${plural(hours, 'hour')} ago`;
  return `${plural(Math.floor(hours / 24), 'day')} ago`;
}

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** "Today, 9:05 AM", "Yesterday, …", "Mar 3, …" (with the year when it is not this one). */
export function startStamp(time: number, now = Date.now(), locale?: string): string {
  const date = new Date(time);
  const today = new Date(now);
  const clock = date.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  if (sameDay(date, today)) return `Today, ${clock}`;
  const yesterday = new Date(now);
  yesterday.setDate(yesterday.getDate() - 1);
  if (sameDay(date, yesterday)) return `Yesterday, ${clock}`;
  const day = date.toLocaleDateString(locale, {
    month: 'short',
    day: 'numeric',
    ...(date.getFullYear() === today.getFullYear() ? {} : { year: 'numeric' }),
  });
  return `${day}, ${clock}`;
}

/** One line of the transcript, with the translation when the backend keeps the original beside it. */
export interface TranscriptLine {
  id: string;
  isUser: boolean;
  text: string;
  translated?: string;
  cited: boolean;
  createdAt: string;
}

function metadataObject(metadata: Message['metadata']): Record<string, unknown> {
  if (typeof metadata === 'string') {
    try {
      const parsed: unknown = JSON.parse(metadata);
      return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)
        ? (parsed as Record<string, unknown>)
        : {};
    } catch {
      return {};
    }
  }
  return metadata ?? {};
}

export function transcriptLine(message: Message): TranscriptLine {
  const metadata = metadataObject(message.metadata);
  const original = metadata.originalContent;
  const citations = metadata.citations;
  const line: TranscriptLine = {
    id: message.id,
    isUser: message.isFromUser ?? false,
    text: message.content,
    cited: Array.isArray(citations) && citations.length > 0,
    createdAt: message.createdAt,
  };
  if (typeof original === 'string' && original !== message.content) {
    line.text = original;
    line.translated = message.content;
  }
  return line;
}

export interface HistoryFilters {
  search: string;
  range: string;
  customStart: string;
  customEnd: string;
  language: string;
  order: SortOrder;
}

export function filtersActive(filters: HistoryFilters): boolean {
  return (
    filters.search !== '' ||
    filters.range !== 'Custom' ||
    filters.customStart !== '' ||
    filters.customEnd !== '' ||
    filters.language !== '' ||
    filters.order === 'asc'
  );
}
