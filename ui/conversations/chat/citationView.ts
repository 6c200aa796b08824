import { firstNonBlank } from './text';
import type { Citation } from '../types';

/** The display form of the n-th citation of an answer (n from 1). */
export interface CitationView {
  n: number;
  /** The shown label: the page title when there is one, else the label from the source. */
  label: string;
  type: string;
  url?: string;
  s3Uri?: string;
  snippet: string;
  location: string;
}

const TYPES: Record<string, string> = {
  pdf: 'PDF',
  doc: 'DOC',
  docx: 'DOC',
  csv: 'CSV',
  xlsx: 'XLS',
  txt: 'TXT',
  md: 'MD',
};

function safeDecode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

function lastSegment(pathname: string): string | undefined {
  const segments = pathname.split('/').filter((s) => s !== '');
  const last = segments.at(-1);
  return last === undefined ? undefined : safeDecode(last);
}

function parseUrl(text: string): URL | undefined {
  try {
    return new URL(text);
  } catch {
    return undefined;
  }
}

/** Removes the artefacts that spreadsheet-to-text conversion leaves in a passage. */
export function cleanSnippet(text: string | undefined): string {
  if (!text) return '';
  const cleaned = text
    .replace(/\b__EMPTY(?:_\d+)?\b/g, ' ')
    .replace(/Unnamed:\s*\d*/g, ' ')
    .replace(/\bColumn(?:_\d+|\d+)?\b/g, ' ')
    .replace(/([=\-_|.])\1{2,}/g, ' ')
    .replace(/(?<=\s)\|(?=\s)/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  return cleaned.length < 3 ? '' : cleaned;
}

export function buildCitationView(citation: Citation, n: number): CitationView {
  const source = citation.source.trim();
  let label = source === '' ? 'Source' : source;
  let url: string | undefined;
  let s3Uri: string | undefined;
  const parsed = parseUrl(source);
  if (parsed && (parsed.protocol === 'http:' || parsed.protocol === 'https:')) {
    url = parsed.href;
    label = lastSegment(parsed.pathname) ?? parsed.hostname;
  } else if (parsed?.protocol === 's3:') {
    s3Uri = citation.source;
    label = lastSegment(parsed.pathname) ?? label;
  }
  const dot = label.lastIndexOf('.');
  const extension = dot === -1 ? '' : label.slice(dot + 1).toLowerCase();
  const type = TYPES[extension] ?? (url ? 'WEB' : 'DOC');

  let location: string;
  const start = citation.pageStart ?? 0;
  if (start > 0) {
    const end = citation.pageEnd ?? 0;
    location = end > start ? `Pages ${start}–${end}` : `Page ${start}`;
  } else if (parsed && url) {
    location = parsed.hostname.replace(/^www\./, '');
  } else {
    location = type;
  }
  return {
    n,
    label: firstNonBlank(citation.pageTitle, label),
    type,
    url,
    s3Uri,
    snippet: cleanSnippet(citation.text),
    location,
  };
}

export function buildCitationViews(citations: readonly Citation[] | undefined): CitationView[] {
  return (citations ?? []).map((c, i) => buildCitationView(c, i + 1));
}

export function canOpenCitation(view: CitationView, chatbotId: string | undefined): boolean {
  return view.url !== undefined || (view.s3Uri !== undefined && !!chatbotId);
}
