import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { chatbotKey } from '../core/chatbots/configuration';

export {
  chatbotQuery,
  toggleWhitelist,
  updateDomainSettings,
  type DomainSettingsChange,
} from '../core/chatbots/configuration';

export const deployKeys = {
  chatbot: chatbotKey,
  whitelist: (id: string) => ['whitelist', id] as const,
};

const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

/** Whether visitors must sign in before chatting. */
export async function getWhitelist(client: ApiClient, id: string): Promise<boolean> {
  const answer = await client.get<Envelope<{ enabled?: boolean }>>(`${path(id)}/whitelist`);
  return answer.data.enabled === true;
}

export const whitelistQuery = (id: string) =>
  queryOptions({ queryKey: deployKeys.whitelist(id), queryFn: () => getWhitelist(api, id), retry: false });
