import { describe, expect, it } from 'vitest';
import { analyticsPollInterval, type DocumentPage, documentsPollInterval } from './api';
import { documentFooter, documentStats, nextDocumentSort, shortDate } from './documentList';

describe('documentFooter', () => {
  it.each([
    // page, limit, total, totalPages, shown, inProgress → count text, pages, back, on
    [1, 25, 0, 0, 0, 0, 'No documents', 1, false, false],
    [1, 25, 0, 0, 0, 2, 'No documents · 2 processing…', 1, false, false],
    [1, 25, 7, 1, 7, 0, '1–7 of 7', 1, false, false],
    [1, 25, 60, 3, 25, 0, '1–25 of 60', 3, false, true],
    [2, 25, 60, 3, 25, 0, '26–50 of 60', 3, true, true],
    [3, 25, 60, 3, 10, 4, '51–60 of 60 · 4 processing…', 3, true, false],
    [2, 10, 20, 2, 10, 0, '11–20 of 20', 2, true, false],
    [1, 25, undefined, undefined, 12, 0, '1–12 of 12', 1, false, false],
  ])(
    'page %i of %i per page, %s in all, %s pages, %i shown, %i in progress',
    (page, limit, total, totalPages, shown, inProgress, countText, pages, canGoBack, canGoOn) => {
      expect(documentFooter({ page, limit, total, totalPages, shown, inProgress })).toEqual({
        countText,
        pages,
        canGoBack,
        canGoOn,
      });
    },
  );
});

describe('nextDocumentSort', () => {
  it('flips the sorting header and starts another one descending', () => {
    const byDate = { key: 'createdAt', order: 'desc' } as const;
    expect(nextDocumentSort(byDate, 'createdAt')).toEqual({ key: 'createdAt', order: 'asc' });
    expect(nextDocumentSort({ key: 'createdAt', order: 'asc' }, 'createdAt')).toEqual(byDate);
    expect(nextDocumentSort({ key: 'fileName', order: 'asc' }, 'status')).toEqual({ key: 'status', order: 'desc' });
  });
});

describe('shortDate', () => {
  it('writes the month name, a two-digit day and the year, or a dash', () => {
    expect(shortDate('2026-12-04T12:00:00')).toBe('Dec 04, 2026');
    expect(shortDate(undefined)).toBe('–');
    expect(shortDate('not a date')).toBe('–');
  });
});

describe('documentStats', () => {
  it.each([
    [{ documentFileCount: { count: 9 }, fileStats: { total: 4 } }, 9],
    [{ fileStats: { total: 4 } }, 4],
    [{}, 0],
  ])('counts documents from the best figure sent (%j)', (analytics, documents) => {
    expect(documentStats(analytics).documents).toBe(documents);
  });

  it('adds pending and processing together', () => {
    expect(documentStats({ fileStats: { pending: 2, processing: 3, failed: 1 } })).toMatchObject({
      inProgress: 5,
      failed: 1,
    });
  });
});

describe('polling', () => {
  const page = (...statuses: string[]): DocumentPage => ({
    documents: statuses.map((status, i) => ({ id: String(i), status })),
  });

  it.each([
    [page('COMPLETED', 'FAILED'), false],
    [page('COMPLETED', 'PROCESSING'), 5000],
    [page('QUEUED'), 5000],
    [page('PENDING'), 5000],
    [undefined, false],
  ])('asks the document page again while a row is in progress (%j)', (data, interval) => {
    expect(documentsPollInterval(data)).toBe(interval);
  });

  it.each([
    [{ fileStats: { pending: 1 } }, 5000],
    [{ fileStats: { processing: 2 } }, 5000],
    [{ fileStats: { pending: 0, processing: 0, failed: 3 } }, false],
    [undefined, false],
  ])('asks the statistics again while something is pending (%j)', (data, interval) => {
    expect(analyticsPollInterval(data)).toBe(interval);
  });
});
