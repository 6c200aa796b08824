import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { listenDuringTests, server } from '../test/server';
import { api } from '../core/api/ApiClient';
import { config } from '../core/config';
import { listChatbots } from '../core/chatbots/api';
import { deleteChatbot, uploadPublicFiles } from './api';

listenDuringTests();

describe('chatbot operations', () => {
  it('lists the fifty oldest bots and passes the typed name when deleting', async () => {
    let query = '';
    let deleted: unknown;
    server.use(
      http.get(`${config.apiBase}/chatbot`, ({ request }) => {
        query = new URL(request.url).search;
        const docs = Array.from({ length: 60 }, (_, i) => ({ id: String(i), name: `Bot ${String(i)}` }));
        return HttpResponse.json({ data: { docs } });
      }),
      http.delete(`${config.apiBase}/chatbot/b%201`, async ({ request }) => {
        deleted = await request.json();
        return HttpResponse.json({ data: {} });
      }),
    );
    const chatbots = await listChatbots(api);
    expect(query).toBe('?page=1&limit=50&sortBy=createdAt&sortOrder=asc');
    expect(chatbots).toHaveLength(50);
    expect(chatbots[49]?.id).toBe('49');
    await deleteChatbot(api, 'b 1', 'Acme Support');
    expect(deleted).toEqual({ typedChatbotName: 'Acme Support' });
  });

  it('uploads each file as a "files" part of one multipart form', async () => {
    const post = vi.spyOn(api, 'post').mockResolvedValue({ data: { files: [{ id: 'f1' }, { id: 'f2' }] } });
    const files = [new File(['a'], 'a.png', { type: 'image/png' }), new File(['b'], 'b.png', { type: 'image/png' })];
    await expect(uploadPublicFiles(api, files)).resolves.toEqual([{ id: 'f1' }, { id: 'f2' }]);
    const [path, form, options] = post.mock.calls[0] ?? [];
    expect(path).toBe('/files/public');
    expect(options).toEqual({ hasFiles: true });
    expect((form as FormData).getAll('files').map((part) => (part as File).name)).toEqual(['a.png', 'b.png']);
    post.mockRestore();
  });
});
