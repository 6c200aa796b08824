import type { ApiClient, Envelope } from '../core/api/ApiClient';

/**
 * The bot settings' own calls: the collaborator whitelist, the deployment
 * protections and branded domains. Renaming, activity and deletion are the
 * chatbot calls of core/chatbots/, as are the whitelist switch and the protections.
 */
export { toggleWhitelist, updateDomainSettings } from '../core/chatbots/configuration';

const path = (id: string) => `/chatbot/${encodeURIComponent(id)}`;

/** A branded domain as the domain list answers it. */
export interface BrandedDomain {
  id: string;
  fullDomain: string;
}

/** What "Save security" sends in one call. */
export interface DomainSettings {
  domains: string[];
  domainActive: boolean;
  rateLimit: { enabled: boolean; rateLimitMessages: number; rateLimitWindowMinutes: number };
}

export async function addWhitelistEmail(client: ApiClient, id: string, email: string): Promise<void> {
  await client.post(`${path(id)}/whitelist/add`, { email });
}

export async function removeWhitelistEmail(client: ApiClient, id: string, email: string): Promise<void> {
  await client.delete(`${path(id)}/whitelist/remove`, { email });
}

export async function listDomains(client: ApiClient, chatbotId: string): Promise<BrandedDomain[]> {
  const query = new URLSearchParams({ page: '1', limit: '50', chatbotId });
  const answer = await client.get<Envelope<{ domains?: BrandedDomain[] }>>(`/domains?${query.toString()}`);
  return answer.data.domains ?? [];
}

/** Answers the host name the CNAME record must point at, when the service names one. */
export async function registerDomain(
  client: ApiClient,
  chatbotId: string,
  domainName: string,
): Promise<string | undefined> {
  const answer = await client.post<Envelope<{ cnameRecord?: { value?: string } } | null>>('/domains/register', {
    domainName,
    chatbotId,
    domainType: 'NEW',
  });
  return answer.data?.cnameRecord?.value;
}

export async function verifyDomain(client: ApiClient, domainId: string): Promise<void> {
  // An empty object rather than no body: a JSON request without one is refused on the way in.
  await client.patch(`/domains/${encodeURIComponent(domainId)}/verify`, {});
}
