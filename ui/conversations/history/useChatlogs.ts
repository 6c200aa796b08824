import { useInfiniteQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import { api } from '../../core/api/ApiClient';
import { type DateRange, rangeQuery } from '../../core/records/dateRanges';
import { chatlogDetailKey, chatlogsKey, listConversationPage } from './api';
import type { ConversationPage } from './historyRows';

const FRESH_MS = 60_000;
const KEEP_MS = 300_000;
const TRANSLATING_REFRESH_MS = 3000;

export function anyTranslating(pages: readonly ConversationPage[] | undefined): boolean {
  return (pages ?? []).some((page) => page.docs.some((row) => row.translationStatus === 'TRANSLATING'));
}

/**
 * The chat-log pages of one bot and filter. Page n + 1 follows while the last
 * page says there is more; the previous result stays up while a new filter
 * loads (never another bot's); the list refreshes every 3 s while anything
 * listed is translating.
 */
export function useChatlogs(
  chatbotId: string | undefined,
  search: string,
  range: DateRange,
  start: string,
  end: string,
) {
  const queryClient = useQueryClient();
  const query = useInfiniteQuery({
    queryKey: chatlogsKey(chatbotId ?? '', search, range, start, end),
    queryFn: ({ pageParam }) =>
      listConversationPage(api, chatbotId ?? '', pageParam, search, rangeQuery(range, start, end)),
    initialPageParam: 1,
    getNextPageParam: (last: ConversationPage, pages) =>
      last.pagination?.hasNextPage === true ? pages.length + 1 : undefined,
    enabled: chatbotId !== undefined,
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === chatbotId ? previous : undefined),
    staleTime: FRESH_MS,
    gcTime: KEEP_MS,
    refetchInterval: (current) => (anyTranslating(current.state.data?.pages) ? TRANSLATING_REFRESH_MS : false),
  });

  // A conversation that leaves "TRANSLATING" has a new transcript.
  const lastStatus = useRef(new Map<string, string | undefined>());
  useEffect(() => {
    for (const page of query.data?.pages ?? []) {
      for (const row of page.docs) {
        const before = lastStatus.current.get(row.id);
        if (before === 'TRANSLATING' && row.translationStatus !== 'TRANSLATING') {
          void queryClient.invalidateQueries({ queryKey: chatlogDetailKey(row.id) });
        }
        lastStatus.current.set(row.id, row.translationStatus);
      }
    }
  }, [query.data, queryClient]);

  return query;
}
