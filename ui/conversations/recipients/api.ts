import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';

/** Who is e-mailed: chat-log transcripts, handoff alerts, or leads. */
export type RecipientType = 'CHATLOG' | 'HANDOFF' | 'LEAD';

export interface Recipient {
  id: string;
  email: string;
}

export const recipientsKey = (type: RecipientType, chatbotId: string) => ['recipients', { type, chatbotId }] as const;

export async function listRecipients(client: ApiClient, type: RecipientType, chatbotId: string): Promise<Recipient[]> {
  const answer = await client.get<Envelope<{ emails?: Recipient[] }>>(
    `/email-storage/by-type/${encodeURIComponent(type)}/${encodeURIComponent(chatbotId)}`,
  );
  return answer.data.emails ?? [];
}

export async function removeRecipients(client: ApiClient, ids: string[]): Promise<void> {
  await client.delete('/email-storage', { ids });
}

export async function storeRecipients(
  client: ApiClient,
  emails: string[],
  type: RecipientType,
  chatbotId: string,
): Promise<void> {
  await client.post('/email-storage/bulk', { emails, type, chatbotId });
}

export const recipientsQuery = (type: RecipientType, chatbotId: string) =>
  queryOptions({ queryKey: recipientsKey(type, chatbotId), queryFn: () => listRecipients(api, type, chatbotId) });
