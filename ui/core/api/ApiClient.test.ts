import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { jwtExpiringIn } from '../../test/jwt';
import { failsWith, installNativeCommands } from '../../test/nativeCommands';
import { listenDuringTests, server } from '../../test/server';
import { TokenManager } from '../auth/tokenManager';
import { ApiClient } from './ApiClient';
import { ApiError } from './ApiError';

const base = 'http://backend.test';

listenDuringTests();

/** A client in the shell, signed in with `held`; `refresh_session` answers with `refresh()`. */
async function client(held: string, refresh: () => unknown) {
  const native = installNativeCommands({ verify_otp: () => held, refresh_session: refresh });
  const tokens = new TokenManager({ inShell: true, apiBase: base });
  await tokens.completeLogin('a@b.co', '123456');
  return { api: new ApiClient(base, tokens), native };
}

/** Answers 401 to every token except `good`; records each request's Authorization header. */
function acceptOnly(good: string, path = '/things') {
  const seen: (string | null)[] = [];
  server.use(
    http.all(`${base}${path}`, ({ request }) => {
      const auth = request.headers.get('Authorization');
      seen.push(auth);
      if (auth !== `Bearer ${good}`) return HttpResponse.json({ message: 'Unauthorized' }, { status: 401 });
      return HttpResponse.json({ data: { ok: true }, message: 'fine' });
    }),
  );
  return seen;
}

describe('tokens and 401 recovery', () => {
  it('ten requests with an expired token share one refresh and all carry the new token', async () => {
    const fresh = jwtExpiringIn(900);
    const { api, native } = await client(jwtExpiringIn(-10), () => fresh);
    const seen = acceptOnly(fresh);
    const answers = await Promise.all(Array.from({ length: 10 }, () => api.get('/things')));
    expect(answers).toEqual(Array(10).fill({ data: { ok: true }, message: 'fine' }));
    expect(native.calls('refresh_session')).toBe(1);
    expect(seen).toEqual(Array(10).fill(`Bearer ${fresh}`));
  });

  it('a 401 forces one refresh and one resend; a second 401 surfaces with the backend message', async () => {
    const stale = jwtExpiringIn(900);
    const { api, native } = await client(stale, () => jwtExpiringIn(900, { n: 2 }));
    const seen: (string | null)[] = [];
    server.use(
      http.get(`${base}/things`, ({ request }) => {
        seen.push(request.headers.get('Authorization'));
        return HttpResponse.json({ message: 'Token revoked' }, { status: 401 });
      }),
    );
    const failure = api.get('/things');
    await expect(failure).rejects.toBeInstanceOf(ApiError);
    await expect(failure).rejects.toMatchObject({ message: 'Token revoked', code: 401 });
    expect(native.calls('refresh_session')).toBe(1);
    expect(seen).toHaveLength(2);
    expect(seen[1]).not.toBe(seen[0]);
  });

  it('a 401 without auth is not retried and is an ordinary error', async () => {
    const { api, native } = await client(jwtExpiringIn(900), () => jwtExpiringIn(900));
    const seen = acceptOnly('nobody', '/auth/login/email');
    await expect(api.post('/auth/login/email', { email: 'a@b.co' }, { withAuth: false })).rejects.toMatchObject({
      message: 'Unauthorized',
      code: 401,
    });
    expect(seen).toEqual([null]);
    expect(native.calls('refresh_session')).toBe(0);
  });

  it('after SESSION_EXPIRED the next request goes out bare and fails with the session-expired text', async () => {
    const { api, native } = await client(jwtExpiringIn(-10), failsWith('SESSION_EXPIRED'));
    const seen = acceptOnly('nobody');
    await expect(api.get('/things')).rejects.toMatchObject({
      name: 'ApiError',
      message: 'Session expired. Please log in again.',
      code: 401,
    });
    expect(seen).toEqual([null]);
    expect(native.calls('refresh_session')).toBe(2);
  });

  it('resends a multipart form unchanged after a refresh, without a JSON content type', async () => {
    const fresh = jwtExpiringIn(900, { n: 2 });
    const { api } = await client(jwtExpiringIn(900), () => fresh);
    const received: { type: string | null; file: string }[] = [];
    server.use(
      http.post(`${base}/upload`, async ({ request }) => {
        const form = await request.formData();
        received.push({ type: request.headers.get('Content-Type'), file: form.get('name') as string });
        if (request.headers.get('Authorization') !== `Bearer ${fresh}`) {
          return HttpResponse.json({ message: 'Unauthorized' }, { status: 401 });
        }
        return HttpResponse.json({ data: null });
      }),
    );
    const form = new FormData();
    // A text field: jsdom's Blob does not survive the trip into Node's fetch.
    form.append('name', 'hello');
    await api.post('/upload', form, { hasFiles: true });
    expect(received).toHaveLength(2);
    for (const { type, file } of received) {
      expect(type).toMatch(/^multipart\/form-data; boundary=/);
      expect(file).toBe('hello');
    }
  });
});

describe('answers', () => {
  it.each([
    [{ message: ['a', 'b'] }, 'a, b'],
    [{ message: 'Chatbot not found' }, 'Chatbot not found'],
    [{ message: '' }, 'Something went wrong'],
    [{}, 'Something went wrong'],
  ])('error body %j → "%s"', async (body, message) => {
    const { api } = await client(jwtExpiringIn(900), () => null);
    server.use(http.delete(`${base}/things/1`, () => HttpResponse.json(body, { status: 422 })));
    await expect(api.delete('/things/1', { ids: ['1'] })).rejects.toMatchObject({ message, code: 422, data: body });
  });

  it('sends JSON bodies, an empty object included, and no body when none is given', async () => {
    const { api } = await client(jwtExpiringIn(900), () => null);
    const bodies: { method: string; type: string | null; text: string }[] = [];
    server.use(
      http.all(`${base}/echo`, async ({ request }) => {
        bodies.push({ method: request.method, type: request.headers.get('Content-Type'), text: await request.text() });
        return HttpResponse.json({ data: null });
      }),
    );
    await api.patch('/echo', {});
    await api.put('/echo', { a: 1 });
    await api.post('/echo');
    expect(bodies).toEqual([
      { method: 'PATCH', type: 'application/json', text: '{}' },
      { method: 'PUT', type: 'application/json', text: '{"a":1}' },
      { method: 'POST', type: 'application/json', text: '' },
    ]);
  });

  it('hands raw answers back unchecked', async () => {
    const { api } = await client(jwtExpiringIn(900), () => null);
    server.use(http.get(`${base}/file.csv`, () => new HttpResponse('missing', { status: 404 })));
    const response = await api.getRaw('/file.csv');
    expect(response.status).toBe(404);
    expect(await response.text()).toBe('missing');
  });

  it('lets a body that is not JSON fail as a plain error', async () => {
    const { api } = await client(jwtExpiringIn(900), () => null);
    server.use(http.get(`${base}/html`, () => HttpResponse.html('<h1>Bad gateway</h1>', { status: 502 })));
    const failure = api.get('/html');
    await expect(failure).rejects.toThrow();
    await expect(failure).rejects.not.toBeInstanceOf(ApiError);
  });
});
