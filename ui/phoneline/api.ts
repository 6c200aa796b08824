import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import type { VoiceLineOverview, VoiceLineSettingChange, VoiceNumber } from './types';

export const voiceLineAll = ['voice-line'] as const;
export const voiceLineKey = (chatbotId: string) => [...voiceLineAll, chatbotId] as const;

/** The bot's line; an ApiError with code 404 means it has none. */
export async function getVoiceLineOverview(client: ApiClient, chatbotId: string): Promise<VoiceLineOverview> {
  const answer = await client.get<Envelope<VoiceLineOverview | null>>(
    `/voice-line/overview/${encodeURIComponent(chatbotId)}`,
  );
  return answer.data ?? {};
}

export const voiceLineQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: voiceLineKey(chatbotId),
    queryFn: () => getVoiceLineOverview(api, chatbotId),
    // A 404 is an answer (no line yet), and another failure is shown as it is.
    retry: false,
  });

export interface StartedCheckout {
  sessionId: string;
  checkoutUrl: string;
}

export async function startVoiceLineCheckout(
  client: ApiClient,
  request: { tier: string; chatbotId: string; successUrl: string; cancelUrl: string },
): Promise<StartedCheckout> {
  const answer = await client.post<Envelope<Partial<StartedCheckout>>>('/voice-line/checkout', request);
  return { sessionId: answer.data.sessionId ?? '', checkoutUrl: answer.data.checkoutUrl ?? '' };
}

export async function verifyVoiceLineCheckout(client: ApiClient, sessionId: string): Promise<boolean> {
  const answer = await client.post<Envelope<{ provisioned?: boolean }>>('/voice-line/verify-checkout', { sessionId });
  return answer.data.provisioned === true;
}

export async function changeVoiceLineSetting(
  client: ApiClient,
  subscriptionId: string,
  change: VoiceLineSettingChange,
): Promise<void> {
  await client.patch(`/voice-line/settings/${encodeURIComponent(subscriptionId)}`, change);
}

/** The voice's sample as a playable body; a non-2xx answer fails with its status. */
export async function fetchVoicePreview(client: ApiClient, voice: string): Promise<Blob> {
  const response = await client.getRaw(`/voice-line/voice-preview?voice=${encodeURIComponent(voice)}`);
  if (!response.ok) throw new Error(`Preview failed (${String(response.status)})`);
  return response.blob();
}

export async function searchVoiceNumbers(
  client: ApiClient,
  body: { countryCode: 'US'; areaCode?: string },
): Promise<VoiceNumber[]> {
  const answer = await client.post<Envelope<VoiceNumber[] | null>>('/voice-line/numbers/search', body);
  return Array.isArray(answer.data) ? answer.data : [];
}

export async function buyVoiceNumber(
  client: ApiClient,
  request: { voiceLineSubId: string; e164: string; chatbotId: string },
): Promise<void> {
  await client.post('/voice-line/numbers/buy', request);
}

export async function releaseVoiceNumber(client: ApiClient, phoneNumberId: string): Promise<void> {
  await client.delete(`/voice-line/numbers/${encodeURIComponent(phoneNumberId)}`);
}

/** Schedules the end of the line; answers when its paid period ends. */
export async function cancelVoiceLine(client: ApiClient, subscriptionId: string): Promise<string | undefined> {
  const answer = await client.delete<Envelope<{ currentPeriodEnd?: string }>>(
    `/voice-line/subscription/${encodeURIComponent(subscriptionId)}`,
  );
  return answer.data.currentPeriodEnd;
}
