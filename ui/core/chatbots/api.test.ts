import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { listenDuringTests, server } from '../../test/server';
import { api } from '../api/ApiClient';
import { config } from '../config';
import { createChatbot } from './api';

listenDuringTests();

describe('createChatbot', () => {
  it.each([
    [{ name: 'A' }, { name: 'A', chatLimit: 100, isPublic: true }],
    [
      { name: 'B', chatLimit: 0 },
      { name: 'B', chatLimit: 100, isPublic: true },
    ],
    [
      { name: 'C', chatLimit: Number.NaN, isPublic: false },
      { name: 'C', chatLimit: 100, isPublic: false },
    ],
    [
      { name: 'D', chatLimit: 25 },
      { name: 'D', chatLimit: 25, isPublic: true },
    ],
  ])('createChatbot(%j) sends %j', async (input, sent) => {
    let body: unknown;
    server.use(
      http.post(`${config.apiBase}/chatbot`, async ({ request }) => {
        body = await request.json();
        return HttpResponse.json({ data: { chatbot: { id: 'new-id' } } }, { status: 201 });
      }),
    );
    await expect(createChatbot(api, input)).resolves.toBe('new-id');
    expect(body).toEqual(sent);
  });

  it('reads the new id from data.id when the answer has no chatbot, and none when neither is there', async () => {
    server.use(http.post(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { id: 'flat' } })));
    await expect(createChatbot(api, { name: 'x' })).resolves.toBe('flat');
    server.use(http.post(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: null })));
    await expect(createChatbot(api, { name: 'x' })).resolves.toBeUndefined();
  });
});
