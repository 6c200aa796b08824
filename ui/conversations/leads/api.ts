import { partialMatchKey, queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';
import { csvAnswerText } from '../../core/records/csvAnswer';
import { appendRange, type DateRange, rangeQuery, type RangeQuery } from '../../core/records/dateRanges';

export interface Lead {
  id: string;
  name?: string;
  email?: string;
  phone?: { countryCode?: string; number?: string };
  message?: string;
  createdAt: string;
}

export interface LeadPage {
  leads: Lead[];
  pagination?: { totalDocs?: number; hasNextPage?: boolean };
}

export const LEADS_PAGE_STEP = 50;
const EXPORT_LIMIT = '1000';

/** One list of leads: a bot's, narrowed by search and period, as many as `pageSize`. */
export interface LeadFilter {
  chatbotId: string;
  pageSize: number;
  search: string;
  range: DateRange;
  start: string;
  end: string;
}

export const leadsAll = ['leads'] as const;
/** Every list of one bot, whatever its filter (filters match as partial objects). */
export const leadsOfChatbotKey = (chatbotId: string) => [...leadsAll, 'list', { chatbotId }] as const;
export const leadsKey = (filter: LeadFilter) => [...leadsAll, 'list', filter] as const;

export async function listLeads(
  client: ApiClient,
  chatbotId: string,
  pageSize: number,
  search: string,
  range: RangeQuery,
): Promise<LeadPage> {
  // Always page 1: "Load more" asks again with a larger page.
  const params = new URLSearchParams({
    chatbotId,
    page: '1',
    limit: String(pageSize),
    sortBy: 'createdAt',
    sortOrder: 'desc',
  });
  if (search !== '') params.set('search', search);
  appendRange(params, range);
  const answer = await client.get<Envelope<LeadPage>>(`/leads?${params.toString()}`);
  return { leads: answer.data.leads, pagination: answer.data.pagination };
}

/** The query of an export or bulk e-mail: everything (`ids` null) or the chosen leads. */
export function leadExportParams(
  chatbotId: string,
  search: string,
  range: RangeQuery,
  ids: readonly string[] | null,
): URLSearchParams {
  const params = new URLSearchParams({
    chatbotId,
    page: '1',
    limit: EXPORT_LIMIT,
    sortBy: 'createdAt',
    sortOrder: 'desc',
    fileType: 'csv',
    isSelectAll: ids === null ? 'true' : 'false',
    search,
  });
  appendRange(params, range);
  for (const id of ids ?? []) params.append('exportIds', id);
  return params;
}

export async function exportLeadsCsv(client: ApiClient, params: URLSearchParams): Promise<string> {
  const query = new URLSearchParams(params);
  query.set('isDownload', 'true');
  // A refusal is reported rather than saved as the file.
  return csvAnswerText(await client.getRaw(`/leads?${query.toString()}`));
}

export interface LeadMailResult {
  usedFallbackToOwner?: boolean;
  sentCount?: number;
}

export async function emailLeads(client: ApiClient, params: URLSearchParams): Promise<LeadMailResult> {
  const query = new URLSearchParams(params);
  query.set('isSentToEmail', 'true');
  const answer = await client.get<Envelope<LeadMailResult | null>>(`/leads?${query.toString()}`);
  return answer.data ?? {};
}

export async function emailLead(client: ApiClient, leadId: string): Promise<LeadMailResult> {
  const answer = await client.post<Envelope<LeadMailResult | null>>('/leads/send-to-emails', { leadId });
  return answer.data ?? {};
}

export async function deleteLeads(client: ApiClient, chatbotId: string, leadIds: string[], search: string) {
  await client.delete('/leads', {
    chatbotId,
    leadIds,
    excludeIds: [],
    isSelectAll: false,
    ...(search !== '' ? { search } : {}),
  });
}

/** A new filter keeps the previous answer on screen while it loads, but never one of another bot. */
export const leadsQuery = (filter: LeadFilter) =>
  queryOptions({
    queryKey: leadsKey(filter),
    queryFn: () =>
      listLeads(
        api,
        filter.chatbotId,
        filter.pageSize,
        filter.search,
        rangeQuery(filter.range, filter.start, filter.end),
      ),
    placeholderData: (previous, previousQuery) =>
      previousQuery && partialMatchKey(previousQuery.queryKey, leadsOfChatbotKey(filter.chatbotId))
        ? previous
        : undefined,
  });
