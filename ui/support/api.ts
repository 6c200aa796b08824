import { api, type ApiClient } from '../core/api/ApiClient';
import type { SupportMessage } from './supportForm';

/** Sends a message to the support team; the answer carries nothing the view uses. */
export async function sendSupportMessage(message: SupportMessage, client: ApiClient = api): Promise<void> {
  await client.post('/contact-us', message);
}
