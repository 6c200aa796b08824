import type { ApiClient, Envelope } from '../api/ApiClient';
import type { User } from './user';

/** Asks the backend to e-mail a sign-in code; success means one is on its way. */
export async function sendSignInCode(client: ApiClient, email: string): Promise<void> {
  await client.post('/auth/login/email', { email }, { withAuth: false });
}

export async function fetchCurrentUser(client: ApiClient): Promise<User> {
  const answer = await client.get<Envelope<{ user: User }>>('/auth/me');
  return answer.data.user;
}
