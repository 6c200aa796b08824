// Steps of the chat-log, handoff and leads flows that talk to the sandbox directly.
import { SANDBOX_URL, SIGN_IN_CODE } from './services.mjs';

/** An access token for `email`, signed in through the API as the UI does. */
export async function apiToken(email) {
  const post = (path, body) =>
    fetch(SANDBOX_URL + path, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    });
  await post('/auth/login/email', { email });
  const verified = await post('/auth/verify/email', { email, otp: SIGN_IN_CODE });
  if (!verified.ok) throw new Error(`sign-in of ${email} failed: ${verified.status}`);
  return (await verified.json()).data.tokens.accessToken;
}

/** GET on the sandbox with a token; the raw Response. */
export function apiGet(token, path) {
  return fetch(SANDBOX_URL + path, { headers: { authorization: `Bearer ${token}` } });
}

/** The query the chat-log export sends for these conversations (first page, no filters). */
export function chatLogExportQuery(chatbotId, ids) {
  const query = new URLSearchParams({
    chatbotId,
    page: '1',
    limit: '500',
    sortBy: 'createdAt',
    sortOrder: 'desc',
    fileType: 'csv',
    isSelectAll: 'false',
    search: '',
  });
  for (const id of ids) query.append('exportIds', id);
  query.set('isDownload', 'true');
  return query;
}
