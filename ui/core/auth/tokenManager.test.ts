import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { jwtExpiringIn, makeJwt } from '../../test/jwt';
import { failsWith, installNativeCommands } from '../../test/nativeCommands';
import { listenDuringTests, server } from '../../test/server';
import { isExpiring } from './tokenExpiry';
import { GOOGLE_NEEDS_DESKTOP, TokenManager } from './tokenManager';

const apiBase = 'http://backend.test';

listenDuringTests();

describe('isExpiring', () => {
  // A fixed clock: the table is built when the file is collected, which can be
  // seconds before a case runs on a busy machine.
  const now = Date.parse('2026-06-01T12:00:00Z');
  const expiringIn = (seconds: number) => makeJwt({ exp: now / 1000 + seconds });
  it.each([
    ['61 s left', expiringIn(61), false],
    ['59 s left', expiringIn(59), true],
    ['already expired', expiringIn(-5), true],
    ['no exp', makeJwt({ sub: 'u' }), true],
    ['exp zero', makeJwt({ exp: 0 }), true],
    ['one segment', 'abc', true],
    ['payload not JSON', 'a.bm90IGpzb24.c', true],
  ])('%s → %s', (_label, token, expected) => {
    expect(isExpiring(token, now)).toBe(expected);
  });
});

/** A manager in the shell holding `token`, with `refresh_session` answering `refresh`. */
async function signedIn(token: string, refresh: () => unknown) {
  const native = installNativeCommands({ verify_otp: () => token, refresh_session: refresh, logout: () => null });
  const tokens = new TokenManager({ inShell: true, apiBase });
  await tokens.completeLogin('a@b.co', '123456');
  return { tokens, native };
}

describe('getAccessToken', () => {
  it.each([
    ['61 s left: used as it is', 61, false],
    ['59 s left: refreshed first', 59, true],
  ])('%s', async (_label, seconds, refreshed) => {
    const held = jwtExpiringIn(seconds);
    const fresh = jwtExpiringIn(900);
    const { tokens, native } = await signedIn(held, () => fresh);
    expect(await tokens.getAccessToken()).toBe(refreshed ? fresh : held);
    expect(native.calls('refresh_session')).toBe(refreshed ? 1 : 0);
  });

  it('refreshes an undecodable token before every use', async () => {
    const { tokens, native } = await signedIn('garbage', () => 'also-garbage');
    await tokens.getAccessToken();
    await tokens.getAccessToken();
    expect(native.calls('refresh_session')).toBe(2);
  });

  it('keeps the old token when the refresh fails for a passing reason, drops it on SESSION_EXPIRED', async () => {
    const held = jwtExpiringIn(30);
    let failure = failsWith('network: connection refused');
    const { tokens } = await signedIn(held, () => failure());
    expect(await tokens.getAccessToken()).toBe(held);
    failure = failsWith('SESSION_EXPIRED');
    expect(await tokens.getAccessToken()).toBeNull();
  });

  it('does not take back a token from a refresh that was running when the user signed out', async () => {
    let answer: (token: string) => void = () => undefined;
    const { tokens } = await signedIn(jwtExpiringIn(-1), () => new Promise<string>((resolve) => (answer = resolve)));
    const pending = tokens.getAccessToken();
    await tokens.logout();
    answer(jwtExpiringIn(900));
    expect(await pending).toBeNull();
  });
});

describe('bootstrap', () => {
  it.each([
    [
      'a stored session that refreshes → true',
      { has_session: () => true, refresh_session: () => jwtExpiringIn(900) },
      true,
    ],
    ['no stored session → false', { has_session: () => false, refresh_session: () => jwtExpiringIn(900) }, false],
    [
      'a refused session → false',
      {
        has_session: () => true,
        refresh_session: failsWith('SESSION_EXPIRED'),
      },
      false,
    ],
    [
      'a failing vault → false',
      {
        has_session: failsWith('keychain read: denied'),
      },
      false,
    ],
  ])('%s', async (_label, commands, expected) => {
    installNativeCommands(commands);
    expect(await new TokenManager({ inShell: true, apiBase }).bootstrap()).toBe(expected);
  });
});

describe('outside the shell', () => {
  const tokens = () => new TokenManager({ inShell: false, apiBase });

  it('signs in directly at the backend and keeps only the access token', async () => {
    const access = jwtExpiringIn(900);
    let sent: unknown;
    server.use(
      http.post(`${apiBase}/auth/verify/email`, async ({ request }) => {
        sent = await request.json();
        return HttpResponse.json({ data: { tokens: { accessToken: access, refreshToken: 'r' } } });
      }),
    );
    const manager = tokens();
    await manager.completeLogin('a@b.co', '123456');
    expect(sent).toEqual({ email: 'a@b.co', otp: '123456' });
    expect(await manager.getAccessToken()).toBe(access);
  });

  it.each([
    [{ message: 'Invalid verification code' }, 'Invalid verification code'],
    [{ statusCode: 400 }, 'Verification failed'],
  ])('a refused code fails with the backend message or the fallback (%j)', async (body, message) => {
    server.use(http.post(`${apiBase}/auth/verify/email`, () => HttpResponse.json(body, { status: 400 })));
    await expect(tokens().completeLogin('a@b.co', '000000')).rejects.toThrow(message);
  });

  it('offers no Google sign-in and no stored session', async () => {
    const manager = tokens();
    expect(await manager.googleLoginAvailable()).toBe(false);
    await expect(manager.loginWithGoogle()).rejects.toThrow(GOOGLE_NEEDS_DESKTOP);
    expect(await manager.bootstrap()).toBe(false);
    expect(await manager.getAccessToken()).toBeNull();
  });
});
