import type { ApiClient, Envelope } from '../api/ApiClient';
import type { Chatbot } from './chatbot';
import type { AssignedChatbot } from '../permissions/rights';
import { refreshOn } from '../queries/refresh';

/**
 * The chatbot list and the team member's assignments: the frame's permission
 * model reads both, so they live in core; ui/bots re-exports them with the
 * other chatbot operations.
 */
export const chatbotListKey = ['chatbots'] as const;
export const assignedBotsKey = ['assigned-bots'] as const;
// A payment changes what each bot may do (limits, models).
refreshOn('billingReturn', chatbotListKey);

/** How many bots are ever listed: the oldest fifty. */
export const CHATBOT_LIST_LIMIT = 50;

export async function listChatbots(client: ApiClient): Promise<Chatbot[]> {
  const query = new URLSearchParams({
    page: '1',
    limit: String(CHATBOT_LIST_LIMIT),
    sortBy: 'createdAt',
    sortOrder: 'asc',
  });
  const answer = await client.get<Envelope<{ docs?: Chatbot[] }>>(`/chatbot?${query.toString()}`);
  return (answer.data.docs ?? []).slice(0, CHATBOT_LIST_LIMIT);
}

export async function listAssignedChatbots(client: ApiClient): Promise<AssignedChatbot[]> {
  const answer = await client.get<Envelope<{ items?: AssignedChatbot[] }>>('/chatbot/assigned');
  return answer.data.items ?? [];
}
