import { useQuery } from '@tanstack/react-query';
import { api } from '../../core/api/ApiClient';
import type { DateRange } from '../recipients/dateRanges';
import { rangeQuery } from '../recipients/dateRanges';
import { leadsKey, listLeads } from './api';

/**
 * The leads list for one bot. It waits for a start date under "Custom", and
 * keeps the previous answer on screen while a new key loads — but never one
 * of another bot.
 */
export function useLeadsList(
  chatbotId: string | undefined,
  pageSize: number,
  search: string,
  range: DateRange,
  start: string,
  end: string,
) {
  const enabled = chatbotId !== undefined && (range !== 'Custom' || start !== '');
  const query = useQuery({
    queryKey: leadsKey(chatbotId ?? '', pageSize, search, range, start, end),
    queryFn: () => listLeads(api, chatbotId ?? '', pageSize, search, rangeQuery(range, start, end)),
    enabled,
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === chatbotId ? previous : undefined),
  });
  return { ...query, enabled, leads: enabled ? (query.data?.leads ?? []) : [] };
}
