import { describe, expect, it } from 'vitest';
import {
  crawlModeLine,
  crawlRequestShape,
  crawlStatusLook,
  detectCrawlMode,
  documentKindGlyph,
  documentStatusLook,
  formatFileSize,
} from './sourceRules';

describe('detectCrawlMode', () => {
  it.each([
    ['example.com', 'full_website'],
    ['example.com/', 'full_website'],
    ['https://example.com', 'full_website'],
    ['https://example.com///', 'full_website'],
    ['HTTP://Example.com/', 'full_website'],
    ['example.com/docs/start', 'web_page'],
    ['https://example.com/docs/', 'web_page'],
    ['https://www.YouTube.com/watch?v=abc', 'youtube'],
    ['youtu.be/abc', 'youtube'],
    ['http://[bad', 'full_website'],
  ] as const)('smart mode reads %s as %s', (url, mode) => {
    expect(detectCrawlMode(url, 'smart')).toBe(mode);
  });

  it('keeps an explicit mode, and says which one is in force', () => {
    expect(detectCrawlMode('example.com', 'web_page')).toBe('web_page');
    expect(detectCrawlMode('youtu.be/abc', 'full_website')).toBe('full_website');
    expect(crawlModeLine('', 'smart')).toBe('Mode: Smart mode');
    expect(crawlModeLine(' example.com/a ', 'smart')).toBe('Mode: Smart mode: Single page');
    expect(crawlModeLine('example.com', 'youtube')).toBe('Mode: YouTube');
  });

  it('sends the depth and page type of each mode', () => {
    expect(crawlRequestShape('full_website')).toEqual({ maxDepth: -1, pageType: 'html' });
    expect(crawlRequestShape('web_page')).toEqual({ maxDepth: 0, pageType: 'html' });
    expect(crawlRequestShape('youtube')).toEqual({ maxDepth: 0, pageType: 'youtube' });
  });
});

describe('documentKindGlyph', () => {
  it.each([
    [{ mimeType: 'application/pdf', fileName: 'a.bin' }, 'PDF'],
    [{ fileName: 'Return-Policy.PDF' }, 'PDF'],
    [{ mimeType: 'text/csv', fileName: 'prices.csv' }, 'Sheet'],
    [{ fileName: 'q3.xlsx' }, 'Sheet'],
    [{ mimeType: 'audio/mpeg', fileName: 'call' }, 'Audio'],
    [{ fileName: 'greeting.wav' }, 'Audio'],
    [{ mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' }, 'Document'],
    [{ mimeType: 'text/markdown', fileName: 'guide.md' }, 'Document'],
    [{ fileName: 'logo.png', mimeType: 'image/png' }, 'File'],
    [{}, 'File'],
  ])('%o is a %s', (doc, label) => {
    expect(documentKindGlyph(doc).label).toBe(label);
  });
});

describe('formatFileSize', () => {
  it.each([
    [0, '1 KB'],
    [500, '1 KB'],
    [1536, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.0 MB'],
    [1_572_864, '1.5 MB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });
});

describe('status looks', () => {
  it('names document statuses, and shows an unknown one as its own text in grey', () => {
    expect(documentStatusLook('COMPLETED')).toEqual({ label: 'Indexed', color: '#039855' });
    expect(documentStatusLook('NOT_TRAINED')).toEqual({ label: 'Not Trained', color: '#667085' });
    expect(documentStatusLook('ARCHIVED')).toEqual({ label: 'ARCHIVED', color: '#667085' });
  });

  it('reads crawl statuses in any case, a missing one as pending', () => {
    expect(crawlStatusLook('completed')).toEqual({ label: 'Indexed', color: '#039855' });
    expect(crawlStatusLook('PROCESSING')).toEqual({ label: 'Processing', color: '#DC6803' });
    expect(crawlStatusLook(undefined)).toEqual({ label: 'Pending', color: '#2970FF' });
    expect(crawlStatusLook('trained')).toEqual({ label: 'Trained', color: '#039855' });
    expect(crawlStatusLook('stalled')).toEqual({ label: 'Stalled', color: '#DC6803' });
  });
});
