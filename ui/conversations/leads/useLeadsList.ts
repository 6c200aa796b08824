import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import type { DateRange } from '../../core/records/dateRanges';
import { type LeadPage, leadsQuery } from './api';

/**
 * The leads list for one bot. It waits for a start date under "Custom", and
 * keeps the previous answer on screen while a new key loads — but never one
 * of another bot. "Load more" asks again with a larger page: when that fails,
 * the rows already shown stay and `loadMoreFailed` says so.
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
    ...leadsQuery({ chatbotId: chatbotId ?? '', pageSize, search, range, start, end }),
    enabled,
  });
  // The last page loaded for these filters, adjusted while rendering.
  const filters = `${chatbotId ?? ''}|${search}|${range}|${start}|${end}`;
  const [kept, setKept] = useState<{ filters: string; page: LeadPage } | null>(null);
  if (query.data !== undefined && !query.isPlaceholderData && kept?.page !== query.data) {
    setKept({ filters, page: query.data });
  }
  const fallback = query.isError && kept?.filters === filters ? kept.page : undefined;
  const data = query.data ?? fallback;
  return {
    ...query,
    data,
    enabled,
    leads: enabled ? (data?.leads ?? []) : [],
    loadMoreFailed: fallback !== undefined && query.data === undefined,
  };
}
