import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { type ApiKey, apiKeysFrom } from './apiKeys';

export const apiKeysKey = ['api-keys'] as const;

export async function listApiKeys(client: ApiClient): Promise<ApiKey[]> {
  const answer = await client.get('/api-keys?page=1&limit=50');
  return apiKeysFrom(answer.data);
}

export const apiKeysQuery = () => queryOptions({ queryKey: apiKeysKey, queryFn: () => listApiKeys(api) });

export interface NewApiKey {
  name?: string;
  chatbotId?: string;
  expiresAt?: string;
}

/** The full secret comes in this answer only; the caller shows it and lets it go. */
export async function createApiKey(client: ApiClient, key: NewApiKey): Promise<{ key?: string }> {
  const answer = await client.post<Envelope<{ key?: unknown } | null>>('/api-keys', key);
  const secret = answer.data?.key;
  return typeof secret === 'string' ? { key: secret } : {};
}

export async function deleteApiKey(client: ApiClient, keyId: string): Promise<void> {
  await client.delete(`/api-keys/${encodeURIComponent(keyId)}`);
}

/** Answers the id the profile update takes as `photoId`. */
export async function uploadProfilePhoto(client: ApiClient, photo: File): Promise<string> {
  const form = new FormData();
  form.append('files', photo);
  const answer = await client.post<Envelope<{ files?: { id?: unknown }[] } | null>>('/files', form, {
    hasFiles: true,
  });
  const id = answer.data?.files?.[0]?.id;
  if (typeof id !== 'string' || id === '') throw new Error('The photo upload gave no file id');
  return id;
}

/** Sends a code to the new address; also its resend. */
export async function startEmailChange(client: ApiClient, email: string): Promise<void> {
  await client.post('/user/initiate-email-change', { email });
}

/** Sends a code to the current address for a phone change. */
export async function startProfileChange(client: ApiClient): Promise<void> {
  await client.post('/user/initiate-profile-update');
}

export async function resendProfileCode(client: ApiClient): Promise<void> {
  await client.post('/user/resend-verification-otp');
}

export interface ProfileUpdate {
  name: string;
  photoId?: string;
  /** null removes a stored number. */
  phone?: { countryCode: string; number: string } | null;
  email?: string;
  otp?: string;
}

export async function updateProfile(client: ApiClient, update: ProfileUpdate): Promise<void> {
  await client.patch('/user/update-profile', update);
}

/** Sends the deletion code; also its resend. */
export async function sendDeletionCode(client: ApiClient): Promise<void> {
  await client.post('/user/delete-otp');
}

export async function confirmAccountDeletion(client: ApiClient, otp: string, reason: string): Promise<void> {
  await client.post('/user/verify-delete-otp', { otp, reason });
}
