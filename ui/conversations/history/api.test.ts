import type { InfiniteData, Query } from '@tanstack/react-query';
import { describe, expect, it } from 'vitest';
import { type ChatlogFilter, chatlogsAll, chatlogsKey, chatlogsQuery } from './api';
import type { ConversationPage } from './historyRows';

const filter: ChatlogFilter = { chatbotId: 'b1', search: 'refund', range: '30 days', start: '', end: '' };
const shown: InfiniteData<ConversationPage, number> = { pages: [{ docs: [] }], pageParams: [1] };

describe('chat-log list keys', () => {
  it('sit under the one prefix every change invalidates', () => {
    expect(chatlogsKey(filter).slice(0, chatlogsAll.length)).toEqual([...chatlogsAll]);
  });

  it.each([
    ['another search of the same bot', { ...filter, search: 'parcel' }, true],
    ['another period of the same bot', { ...filter, range: 'Custom', start: '2026-01-01', end: '2026-01-31' }, true],
    ['another bot', { ...filter, chatbotId: 'b2' }, false],
  ] as const)('keep the rows shown while %s loads: %s', (_case, previousFilter, kept) => {
    const { placeholderData } = chatlogsQuery(filter);
    if (typeof placeholderData !== 'function') throw new Error('expected a placeholder function');
    const previousQuery = { queryKey: chatlogsKey(previousFilter) } as unknown as Query<
      InfiniteData<ConversationPage, number>,
      Error,
      InfiniteData<ConversationPage, number>,
      ReturnType<typeof chatlogsKey>
    >;
    expect(placeholderData(shown, previousQuery)).toBe(kept ? shown : undefined);
  });
});
