import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';
import type { VoiceCall } from '../voiceCall';

export interface CallsPage {
  calls: VoiceCall[];
  /** Every call of the bot; some answers leave it out. */
  total?: number;
}

/** The card lists the first page; the export walks pages of a hundred. */
export const CALLS_LIST_SIZE = 25;
export const CALLS_EXPORT_PAGE_SIZE = 100;

export const callsKeys = {
  list: (chatbotId: string) => ['voice-calls', chatbotId] as const,
};

export async function fetchCallsPage(
  client: ApiClient,
  chatbotId: string,
  take: number,
  skip: number,
): Promise<CallsPage> {
  const answer = await client.get<Envelope<{ calls?: VoiceCall[]; total?: number }>>(
    `/voice-line/calls/${encodeURIComponent(chatbotId)}?take=${take}&skip=${skip}`,
  );
  return { calls: answer.data.calls ?? [], total: answer.data.total };
}

export const callsQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: callsKeys.list(chatbotId),
    queryFn: () => fetchCallsPage(api, chatbotId, CALLS_LIST_SIZE, 0),
  });

/**
 * Every call of the bot, pages of a hundred at offsets 0, 100, 200, … until the collected count reaches the total the
 * server gave (an answer without one stops after its page) or a page comes back empty.
 */
export async function fetchAllCalls(client: ApiClient, chatbotId: string): Promise<VoiceCall[]> {
  const calls: VoiceCall[] = [];
  for (let offset = 0; ; offset += CALLS_EXPORT_PAGE_SIZE) {
    const page = await fetchCallsPage(client, chatbotId, CALLS_EXPORT_PAGE_SIZE, offset);
    if (page.calls.length === 0) return calls;
    calls.push(...page.calls);
    if (page.total === undefined || calls.length >= page.total) return calls;
  }
}
