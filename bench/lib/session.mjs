// A stored session in the keyring, as a sign-in in the app would leave it, so
// a start measures the returning user's path. Made through the command
// harness against the sandbox; runs inside scripts/desktop-session.
import { execFileSync } from 'node:child_process';

export async function storeSession({ harness, sandboxUrl, code, email }) {
  await fetch(`${sandboxUrl}/auth/login/email`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email }),
  });
  const input = JSON.stringify({ id: 1, cmd: 'verify_otp', args: { email, otp: code } }) + '\n';
  const output = execFileSync(harness, ['--api-base', sandboxUrl, '--credentials', 'system'], {
    input,
    encoding: 'utf8',
  });
  if (!output.includes('"ok"')) throw new Error(`could not store a session for ${email}: ${output}`);
}

export function clearSession() {
  try {
    execFileSync('secret-tool', ['clear', 'service', 'com.palvinor.desktop', 'account', 'refresh_token']);
  } catch {
    /* nothing stored */
  }
}

/** An access token for `email`, for timing the sandbox's answers directly. */
export async function accessToken({ sandboxUrl, code, email }) {
  const post = (path, body) =>
    fetch(`${sandboxUrl}${path}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    }).then((response) => response.json());
  await post('/auth/login/email', { email });
  const answer = await post('/auth/verify/email', { email, otp: code });
  const token = answer?.data?.tokens?.accessToken;
  if (typeof token !== 'string') throw new Error(`could not sign ${email} in: ${JSON.stringify(answer)}`);
  return token;
}
