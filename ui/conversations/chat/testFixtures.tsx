import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { vi } from 'vitest';
import type { Chatbot } from '../../core/chatbots/chatbot';
import { config } from '../../core/config';
import { ChatPanel } from './ChatPanel';
import { renderWithKit } from '../../test/renderWithKit';
import { server } from '../../test/server';

export const base = config.apiBase;
export const chatbot: Chatbot = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support', appearance: '{}' };
export const conversationId = 'c0ffee00c0ffee00c0ffee00';

/** A reply stream body: one JSON line per event, left open with `close: false`. */
export function ndjson(lines: object[], { close = true } = {}): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const line of lines) controller.enqueue(encoder.encode(JSON.stringify(line) + '\n'));
      if (close) controller.close();
    },
  });
}

/**
 * Everything the chat panel loads, with `streamBody` as the reply stream. The
 * stored copy of the conversation holds the first question only: the server
 * has not stored the answer yet when the panel reloads the transcript.
 */
export function serveChat(streamBody: () => ReadableStream<Uint8Array>, onStream = vi.fn()) {
  server.use(
    http.post(`${base}/conversations`, () =>
      HttpResponse.json({ data: { conversation: { id: conversationId } } }, { status: 201 }),
    ),
    http.get(`${base}/conversations/${conversationId}`, () =>
      HttpResponse.json({
        data: {
          id: conversationId,
          chatbotId: chatbot.id,
          pinned: false,
          createdAt: '2026-01-01T00:00:00Z',
          messages: [
            { id: 'u1', content: 'How long do refunds take?', isFromUser: true, createdAt: '2026-01-01T00:00:00Z' },
          ],
        },
      }),
    ),
    http.get(`${base}/conversations`, () => HttpResponse.json({ data: { docs: [] } })),
    http.get(`${base}/chatbot/${chatbot.id}/chat-documents/*`, () =>
      HttpResponse.json({
        data: {
          limits: { allowedMimeTypes: [], canUploadMore: true, currentFileCount: 0, maxFiles: 5, maxFileSize: 5242880 },
        },
      }),
    ),
    http.get(`${base}/ai-model-config-provider/ai-models/for-me`, () => HttpResponse.json({ data: [] })),
    http.get(`${base}/crawl/documents`, () => HttpResponse.json({ data: { docs: [], pagination: { totalDocs: 4 } } })),
    http.get(`${base}/crawl/jobs`, () => HttpResponse.json({ data: { docs: [] } })),
    http.get(`${base}/qna`, () => HttpResponse.json({ message: 'down' }, { status: 500 })),
    http.get(`${base}/text-training`, () => HttpResponse.json({ data: { docs: [{}] } })),
    http.post(`${base}/chatbot/${chatbot.id}/message-stream`, ({ request }) => {
      onStream(request);
      return new HttpResponse(streamBody(), { headers: { 'Content-Type': 'application/x-ndjson' } });
    }),
  );
  return onStream;
}

export function renderPanel(agent: Chatbot = chatbot, { takesRequests = false } = {}) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidate = vi.spyOn(client, 'invalidateQueries');
  const view = renderWithKit(
    <QueryClientProvider client={client}>
      <ChatPanel agent={agent} takesRequests={takesRequests} />
    </QueryClientProvider>,
  );
  return { client, invalidate, view };
}

export async function ask(text: string) {
  const input = screen.getByLabelText('Message Acme Support');
  await userEvent.type(input, `${text}{Enter}`);
}
