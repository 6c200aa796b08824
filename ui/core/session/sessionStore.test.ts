import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { jwtExpiringIn } from '../../test/jwt';
import { failsWith, installNativeCommands } from '../../test/nativeCommands';
import { listenDuringTests, server } from '../../test/server';
import { ApiClient } from '../api/ApiClient';
import { TokenManager } from '../auth/tokenManager';
import { createSessionStore } from './sessionStore';

const base = 'http://backend.test';
const owner = { type: 'BUSINESS_OWNER', firstName: 'Olivia', lastName: 'Owner', email: 'owner@example.com' };

listenDuringTests();

function store(inShell = true) {
  const tokens = new TokenManager({ inShell, apiBase: base });
  return createSessionStore(tokens, new ApiClient(base, tokens));
}

const me = (answer: () => Response) => server.use(http.get(`${base}/auth/me`, answer));
const meAnswersOwner = () => me(() => HttpResponse.json({ data: { user: owner } }));

describe('bootstrap', () => {
  const session = { has_session: () => true, refresh_session: () => jwtExpiringIn(900) };
  it.each([
    ['a stored session and a user', true, session, meAnswersOwner, 'authenticated'],
    ['outside the shell', false, session, meAnswersOwner, 'guest'],
    ['no stored session', true, { ...session, has_session: () => false }, meAnswersOwner, 'guest'],
    ['a refused refresh', true, { ...session, refresh_session: failsWith('SESSION_EXPIRED') }, meAnswersOwner, 'guest'],
    ['"/auth/me" failing', true, session, () => me(() => HttpResponse.json({}, { status: 503 })), 'guest'],
    ['the backend unreachable', true, session, () => me(() => HttpResponse.error()), 'guest'],
  ])('%s → %s', async (_label, inShell, commands, backend, status) => {
    installNativeCommands(commands);
    backend();
    const useStore = store(inShell);
    expect(useStore.getState().status).toBe('loading');
    await useStore.getState().bootstrap();
    expect(useStore.getState()).toMatchObject({ status, user: status === 'authenticated' ? owner : null });
  });
});

describe('the first queries of a stored session', () => {
  it.each([
    ['start with the token, before the user has arrived', { has_session: () => true }, 1],
    ['do not start without a stored session', { has_session: () => false }, 0],
  ])('%s', async (_label, commands, expected) => {
    installNativeCommands({ refresh_session: () => jwtExpiringIn(900), ...commands });
    let releaseUser: () => void = () => undefined;
    const userHeld = new Promise<void>((resolve) => (releaseUser = resolve));
    server.use(
      http.get(`${base}/auth/me`, async () => {
        await userHeld;
        return HttpResponse.json({ data: { user: owner } });
      }),
    );
    const tokens = new TokenManager({ inShell: true, apiBase: base });
    let started = 0;
    const useStore = createSessionStore(tokens, new ApiClient(base, tokens), 'loading', () => {
      started += 1;
    });
    const booting = useStore.getState().bootstrap();
    await vi.waitFor(() => {
      expect(started).toBe(expected);
    });
    expect(useStore.getState().status).toBe('loading');
    releaseUser();
    await booting;
    expect(started).toBe(expected);
  });
});

describe('sign-in and sign-out', () => {
  it('onLoggedIn loads the user, and its failure reaches the caller with the status untouched', async () => {
    installNativeCommands({ verify_otp: () => jwtExpiringIn(900) });
    const useStore = store();
    me(() => HttpResponse.json({ message: 'Account suspended' }, { status: 403 }));
    await expect(useStore.getState().onLoggedIn()).rejects.toThrow('Account suspended');
    expect(useStore.getState().status).toBe('loading');
    meAnswersOwner();
    await useStore.getState().onLoggedIn();
    expect(useStore.getState()).toMatchObject({ status: 'authenticated', user: owner });
  });

  it('signOut forgets the session; a failing native sign-out leaves the user signed in', async () => {
    let logout: () => unknown = failsWith('keychain delete: locked');
    const native = installNativeCommands({
      has_session: () => true,
      refresh_session: () => jwtExpiringIn(900),
      logout: () => logout(),
    });
    meAnswersOwner();
    const useStore = store();
    await useStore.getState().bootstrap();
    await expect(useStore.getState().signOut()).rejects.toBe('keychain delete: locked');
    expect(useStore.getState().status).toBe('authenticated');
    logout = () => null;
    await useStore.getState().signOut();
    expect(useStore.getState()).toMatchObject({ status: 'guest', user: null });
    expect(native.calls('logout')).toBe(2);
  });
});
