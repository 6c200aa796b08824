import { useInfiniteQuery, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import type { DateRange } from '../../core/records/dateRanges';
import { chatlogDetailKey, chatlogDetailQuery, chatlogsQuery } from './api';

/** The chat-log pages of one bot and filter; nothing is fetched until there is a bot. */
export function useChatlogs(
  chatbotId: string | undefined,
  search: string,
  range: DateRange,
  start: string,
  end: string,
) {
  const queryClient = useQueryClient();
  const query = useInfiniteQuery({
    ...chatlogsQuery({ chatbotId: chatbotId ?? '', search, range, start, end }),
    enabled: chatbotId !== undefined,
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

/** One conversation's whole transcript. */
export function useChatlogDetail(id: string) {
  return useQuery(chatlogDetailQuery(id));
}
