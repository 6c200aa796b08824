/** How the knowledge view names and colours what it lists; no I/O here. */

export type CrawlMode = 'smart' | 'full_website' | 'web_page' | 'youtube';

export const CRAWL_MODE_LABELS: Record<CrawlMode, string> = {
  smart: 'Smart',
  full_website: 'Full website',
  web_page: 'Single page',
  youtube: 'YouTube',
};

const SCHEME = /^[a-z0-9+.-]+:\/\//i;
const YOUTUBE = /youtube\.com|youtu\.be/i;

/** The mode a crawl really runs in: a chosen mode stays; smart decides from the address. */
export function detectCrawlMode(url: string, chosen: CrawlMode): Exclude<CrawlMode, 'smart'> {
  if (chosen !== 'smart') return chosen;
  if (YOUTUBE.test(url)) return 'youtube';
  let path: string;
  try {
    path = new URL(SCHEME.test(url) ? url : `https://${url}`).pathname;
  } catch {
    return 'full_website';
  }
  const trimmed = path.replace(/\/+$/, '');
  return trimmed === '' || trimmed === '/' ? 'full_website' : 'web_page';
}

/** The "Mode: …" line under the address field. */
export function crawlModeLine(url: string, chosen: CrawlMode): string {
  if (chosen !== 'smart') return `Mode: ${CRAWL_MODE_LABELS[chosen]}`;
  if (url.trim() === '') return 'Mode: Smart mode';
  return `Mode: Smart mode: ${CRAWL_MODE_LABELS[detectCrawlMode(url.trim(), 'smart')]}`;
}

/** What a crawl request carries for a mode. */
export function crawlRequestShape(mode: Exclude<CrawlMode, 'smart'>): { maxDepth: number; pageType: string } {
  return { maxDepth: mode === 'full_website' ? -1 : 0, pageType: mode === 'youtube' ? 'youtube' : 'html' };
}

export interface KindGlyph {
  glyph: string;
  label: string;
}

/** A document's kind from its type, name and address together. */
export function documentKindGlyph(doc: { mimeType?: string; fileName?: string; url?: string }): KindGlyph {
  const text = [doc.mimeType, doc.fileName, doc.url]
    .filter((part) => part !== undefined)
    .join(' ')
    .toLowerCase();
  if (text.includes('pdf')) return { glyph: '📕', label: 'PDF' };
  if (/csv|excel|spreadsheet|\.xls/.test(text)) return { glyph: '📗', label: 'Sheet' };
  if (/audio|\.mp3|\.wav/.test(text)) return { glyph: '🎙️', label: 'Audio' };
  if (/doc|docx|msword|officedocument|text/.test(text)) return { glyph: '📘', label: 'Document' };
  return { glyph: '📄', label: 'File' };
}

const MB = 1_048_576;

export function formatFileSize(bytes: number): string {
  if (bytes >= MB) return `${(bytes / MB).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

export interface StatusLook {
  label: string;
  color: string;
}

const OTHER_STATUS_COLOR = '#667085';

const DOCUMENT_STATUS: Record<string, StatusLook> = {
  COMPLETED: { label: 'Indexed', color: '#039855' },
  PENDING: { label: 'Pending', color: '#2970FF' },
  PROCESSING: { label: 'Processing', color: '#DC6803' },
  QUEUED: { label: 'Queued', color: '#DC6803' },
  FAILED: { label: 'Failed', color: '#D92D20' },
  NOT_TRAINED: { label: 'Not Trained', color: OTHER_STATUS_COLOR },
};

export function documentStatusLook(status: string): StatusLook {
  return DOCUMENT_STATUS[status] ?? { label: status, color: OTHER_STATUS_COLOR };
}

const CRAWL_COLORS: Record<string, string> = {
  COMPLETED: '#039855',
  TRAINED: '#039855',
  ACTIVE: '#039855',
  PENDING: '#2970FF',
  PROCESSING: '#DC6803',
  FAILED: '#D92D20',
};

export function crawlStatusLook(status: string | undefined): StatusLook {
  const upper = (status ?? '').toUpperCase() || 'PENDING';
  const label = upper === 'COMPLETED' ? 'Indexed' : upper.charAt(0) + upper.slice(1).toLowerCase();
  return { label, color: CRAWL_COLORS[upper] ?? '#DC6803' };
}

/** Statuses that keep the document list polling. */
export const IN_PROGRESS_STATUSES: ReadonlySet<string> = new Set(['PENDING', 'PROCESSING', 'QUEUED']);
