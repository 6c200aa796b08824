import { describe, expect, it } from 'vitest';
import {
  conversationPreview,
  emptyInboxText,
  filterInbox,
  filterThreads,
  greeting,
  relativeTime,
  sourceCounts,
  syncLabel,
  threadTitle,
} from './inboxRules';
import type { Conversation } from '../types';

const at = '2026-01-01T10:00:00.000Z';
function conv(id: string, extra: Partial<Conversation> = {}, first = ''): Conversation {
  return {
    id,
    chatbotId: 'b',
    isPinned: false,
    createdAt: at,
    messages: first ? [{ id: 'm', content: first, createdAt: at }] : [],
    ...extra,
  };
}

describe('filterInbox', () => {
  const list = [
    conv('a', {}, 'Where is   my [order](s3://b/o.pdf)?'),
    conv('b', { isPinned: true, title: 'Refund question' }),
    conv('c', { shareToken: 'tok', isShared: false }),
    conv('d', { folderId: 'f1' }),
    conv('e', { folderId: 'f2', isPinned: true }),
  ];
  const ids = (rows: Conversation[]) => rows.map((c) => c.id);
  it.each([
    ['all', null, '', ['b', 'e', 'a', 'c', 'd']],
    ['pinned', null, '', ['b', 'e']],
    ['shared', null, '', ['c']],
    ['folder', null, '', ['e', 'd']],
    ['folder', 'f1', '', ['d']],
    ['all', null, '  MY ORDER ', ['a']],
    ['all', null, 'refund', ['b']],
  ] as const)('%s / %s / %j', (filter, folder, search, expected) => {
    expect(ids(filterInbox(list, filter, folder, search))).toEqual(expected);
  });

  it('previews the first message without storage links', () => {
    expect(conversationPreview(list[0] ?? conv('none'))).toBe('Where is my order?');
  });

  it.each([
    ['all', true, 'No conversations match your search.'],
    ['pinned', false, 'No pinned conversations.'],
    ['shared', false, 'No shared conversations.'],
    ['folder', false, 'No conversations in folders.'],
    ['all', false, 'No conversations yet.'],
  ] as const)('empty text for %s (searching %s)', (filter, searching, text) => {
    expect(emptyInboxText(filter, searching)).toBe(text);
  });
});

describe('relativeTime and syncLabel', () => {
  const now = Date.parse('2026-03-10T12:00:00Z');
  it.each([
    [undefined, ''],
    ['garbage', ''],
    ['2026-03-10T11:59:30Z', 'now'],
    ['2026-03-10T11:15:00Z', '45m'],
    ['2026-03-10T02:00:00Z', '10h'],
    ['2026-03-07T12:00:00Z', '3d'],
  ])('%s → %s', (iso, text) => {
    expect(relativeTime(iso, now)).toBe(text);
  });
  it('shows a date after a week', () => {
    expect(relativeTime('2026-02-01T12:00:00Z', now)).toMatch(/Feb|1/);
  });
  it.each([
    [undefined, ''],
    ['2026-03-10T11:59:50Z', ' · synced just now'],
    ['2026-03-10T09:00:00Z', ' · synced 3h ago'],
  ])('sync label %s', (iso, label) => {
    expect(syncLabel(iso, now)).toBe(label);
  });
  it('uses "last synced" with a date', () => {
    expect(syncLabel('2026-01-01T00:00:00Z', now)).toMatch(/^ · last synced \D/);
  });
});

describe('sourceCounts', () => {
  it('sums the four lists, reading whichever count each answer gives', () => {
    const counts = sourceCounts(
      { docs: [{ createdAt: '2026-01-05T00:00:00Z' }], pagination: { totalDocs: 7 } },
      { docs: [{ createdAt: '2026-01-09T00:00:00Z' }, {}] },
      undefined,
      { totalDocs: 3, docs: [] },
    );
    expect(counts).toEqual({ total: 12, documents: 7, lastIngestedAt: '2026-01-09T00:00:00Z' });
  });
  it('has no sync time without documents or jobs', () => {
    expect(sourceCounts(undefined, { docs: [] }, { docs: [{}] }, undefined)).toEqual({ total: 1, documents: 0 });
  });
});

describe('threads', () => {
  it('titles and filters by title, pinned first', () => {
    const list = [
      conv('a', { title: '  ' }, 'Hello there'),
      conv('b'),
      conv('c', { title: 'Hello pinned', isPinned: true }),
    ];
    expect(list.map(threadTitle)).toEqual(['Hello there', 'New thread', 'Hello pinned']);
    expect(filterThreads(list, ' hello ').map((c) => c.id)).toEqual(['c', 'a']);
  });
});

it('greets by the hour', () => {
  expect([0, 11, 12, 17, 18, 23].map(greeting)).toEqual([
    'Good morning',
    'Good morning',
    'Good afternoon',
    'Good afternoon',
    'Good evening',
    'Good evening',
  ]);
});
