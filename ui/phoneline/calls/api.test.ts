import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { api } from '../../core/api/ApiClient';
import { config } from '../../core/config';
import { listenDuringTests, server } from '../../test/server';
import { fetchAllCalls } from './api';

listenDuringTests();

const calls = (count: number, from = 0) => Array.from({ length: count }, (_, i) => ({ id: `call-${from + i}` }));

/** Serves pages of `pool` (with `total` unless told not to) and records each page asked for. */
function servePages(pool: { id: string }[], { withTotal = true, total = pool.length } = {}) {
  const asked: string[] = [];
  server.use(
    http.get(`${config.apiBase}/voice-line/calls/bot-1`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      asked.push(`take=${query.get('take')}&skip=${query.get('skip')}`);
      const skip = Number(query.get('skip'));
      const page = pool.slice(skip, skip + Number(query.get('take')));
      return HttpResponse.json({ data: withTotal ? { calls: page, total } : { calls: page } });
    }),
  );
  return asked;
}

describe('fetchAllCalls', () => {
  it('walks pages of a hundred until it has the total', async () => {
    const asked = servePages(calls(250));
    const all = await fetchAllCalls(api, 'bot-1');
    expect(asked).toEqual(['take=100&skip=0', 'take=100&skip=100', 'take=100&skip=200']);
    expect(all.map((call) => call.id)).toEqual(calls(250).map((call) => call.id));
  });

  it('stops after the first page when the answer has no total', async () => {
    const asked = servePages(calls(250), { withTotal: false });
    expect(await fetchAllCalls(api, 'bot-1')).toHaveLength(100);
    expect(asked).toHaveLength(1);
  });

  it('stops at an empty page even when the total promised more', async () => {
    const asked = servePages(calls(120), { total: 400 });
    expect(await fetchAllCalls(api, 'bot-1')).toHaveLength(120);
    expect(asked).toEqual(['take=100&skip=0', 'take=100&skip=100', 'take=100&skip=200']);
  });
});
