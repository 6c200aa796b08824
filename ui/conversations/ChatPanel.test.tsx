import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { tokenManager } from '../core/auth/tokenManager';
import type { Chatbot } from '../core/chatbots/chatbot';
import { config } from '../core/config';
import { renderWithKit } from '../test/renderWithKit';
import { listenDuringTests, server } from '../test/server';
import { ChatPanel } from './ChatPanel';

listenDuringTests();

const base = config.apiBase;
const bot: Chatbot = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support', appearance: '{}' };
const conversationId = 'c0ffee00c0ffee00c0ffee00';
const citation = {
  source: 's3://docs/Return-Policy.pdf',
  text: 'Refunds take 5 to 7 business days.',
  pageStart: 3,
  pageEnd: 3,
};

function ndjson(lines: object[], { close = true } = {}): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const line of lines) controller.enqueue(encoder.encode(JSON.stringify(line) + '\n'));
      if (close) controller.close();
    },
  });
}

function commonHandlers(streamBody: () => ReadableStream<Uint8Array>, onStream = vi.fn()) {
  server.use(
    http.post(`${base}/conversations`, () =>
      HttpResponse.json({ data: { conversation: { id: conversationId } } }, { status: 201 }),
    ),
    // The server has not stored the answer yet when the panel reloads the transcript.
    http.get(`${base}/conversations/${conversationId}`, () =>
      HttpResponse.json({
        data: {
          id: conversationId,
          chatbotId: bot.id,
          pinned: false,
          createdAt: '2026-01-01T00:00:00Z',
          messages: [
            { id: 'u1', content: 'How long do refunds take?', isFromUser: true, createdAt: '2026-01-01T00:00:00Z' },
          ],
        },
      }),
    ),
    http.get(`${base}/conversations`, () => HttpResponse.json({ data: { docs: [] } })),
    http.get(`${base}/chatbot/${bot.id}/chat-documents/*`, () =>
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
    http.post(`${base}/chatbot/${bot.id}/message-stream`, () => {
      onStream();
      return new HttpResponse(streamBody(), { headers: { 'Content-Type': 'application/x-ndjson' } });
    }),
  );
  return onStream;
}

function renderPanel(agent: Chatbot = bot) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidate = vi.spyOn(client, 'invalidateQueries');
  renderWithKit(
    <QueryClientProvider client={client}>
      <ChatPanel agent={agent} />
    </QueryClientProvider>,
  );
  return { invalidate };
}

async function ask(text: string) {
  const input = screen.getByLabelText('Message Acme Support');
  await userEvent.type(input, `${text}{Enter}`);
}

beforeEach(() => {
  vi.spyOn(tokenManager, 'getAccessToken').mockResolvedValue('token');
  useActiveBotStore.setState({ agentId: bot.id, conversationId: null, lastCitations: [], sourcesPanelOpen: true });
});

describe('ChatPanel', () => {
  it('starts a conversation, streams a cited answer and keeps it when the transcript reloads early', async () => {
    commonHandlers(() =>
      ndjson([
        { trace: { step: 'retrieval' } },
        { content: 'Refunds take ' },
        { content: '5 to 7 business days [1] [4].' },
        { content: '', isComplete: true, citations: [citation], messageId: 'a1' },
      ]),
    );
    const { invalidate } = renderPanel();
    expect(await screen.findByText(/answers cited from 5 sources/)).toBeInTheDocument();
    await ask('How long do refunds take?');

    const mark = await screen.findByRole('button', { name: 'Source 1: Return-Policy.pdf' });
    const answer = mark.closest<HTMLElement>('.pv-msg-bot') ?? document.body;
    expect(answer).toHaveClass('pv-msg-bot');
    expect(answer).toHaveTextContent('Refunds take 5 to 7 business days 1 [4].');
    expect(within(answer).getByText('Page 3')).toBeInTheDocument();
    expect(useActiveBotStore.getState().conversationId).toBe(conversationId);
    expect(useActiveBotStore.getState().lastCitations).toEqual([citation]);
    await waitFor(() => {
      expect(invalidate).toHaveBeenCalledWith({ queryKey: ['conversations', bot.id] });
    });
    // The reloaded copy (question only) has arrived by now and did not take the answer away.
    await waitFor(() => {
      expect(screen.getAllByText('How long do refunds take?')).toHaveLength(1);
    });
    expect(screen.getByRole('button', { name: 'Source 1: Return-Policy.pdf' })).toBeInTheDocument();
    expect(screen.getByLabelText('Message Acme Support')).toBeEnabled();
  });

  it('shows each conversation’s own messages when the user switches away and back, loading in between', async () => {
    commonHandlers(() =>
      ndjson([{ content: 'Five to seven days.' }, { content: '', isComplete: true, citations: [] }]),
    );
    const longer = 'beefbeefbeefbeefbeefbeef';
    let releaseLonger: () => void = () => undefined;
    const longerArrived = new Promise<void>((resolve) => {
      releaseLonger = resolve;
    });
    server.use(
      http.get(`${base}/conversations/${longer}`, async () => {
        await longerArrived;
        return HttpResponse.json({
          data: {
            id: longer,
            chatbotId: bot.id,
            isPinned: false,
            createdAt: '2026-01-01T00:00:00Z',
            messages: ['B one', 'B two', 'B three', 'B four'].map((content, i) => ({
              id: `b${String(i)}`,
              content,
              isFromUser: i % 2 === 0,
              createdAt: '2026-01-01T00:00:00Z',
            })),
          },
        });
      }),
    );
    renderPanel();
    await ask('How long do refunds take?');
    await screen.findByText('Five to seven days.');

    act(() => {
      useActiveBotStore.getState().setConversation(longer);
    });
    expect(await screen.findByRole('status')).toHaveTextContent('Loading conversation…');
    expect(screen.queryByText('Five to seven days.')).not.toBeInTheDocument();
    releaseLonger();
    await screen.findByText('B four');

    act(() => {
      useActiveBotStore.getState().setConversation(conversationId);
    });
    // The stored copy of the first chat holds the question only (the answer is not stored yet).
    await waitFor(() => {
      expect(screen.queryByText('B four')).not.toBeInTheDocument();
    });
    expect(screen.getByText('How long do refunds take?')).toBeInTheDocument();
    expect(screen.queryByText('B one')).not.toBeInTheDocument();
  });

  it('keeps an answer whose stream ends without a final event, without citations', async () => {
    commonHandlers(() => ndjson([{ content: 'Partial but whole' }]));
    renderPanel();
    await ask('Anything?');
    expect(await screen.findByText('Partial but whole')).toBeInTheDocument();
    expect(screen.getByText('Copy answer')).toBeInTheDocument();
    expect(screen.queryByText('SOURCES')).not.toBeInTheDocument();
  });

  it('drops the partial answer on an error event and keeps the question', async () => {
    commonHandlers(() =>
      ndjson([
        { content: 'Half an ans' },
        { error: 'MODEL_ERROR', errorDetails: { messageEndUser: 'The model is busy.' } },
      ]),
    );
    renderPanel();
    await ask('How long do refunds take?');
    expect(await screen.findByRole('alert')).toHaveTextContent('The model is busy.');
    expect(screen.queryByText(/Half an ans/)).not.toBeInTheDocument();
    expect(screen.getByText('How long do refunds take?')).toBeInTheDocument();
  });

  it('shows the reason when the conversation cannot be started', async () => {
    commonHandlers(() => ndjson([]));
    server.use(
      http.post(`${base}/conversations`, () => HttpResponse.json({ message: 'Chat limit reached' }, { status: 403 })),
    );
    renderPanel();
    await ask('Hello');
    expect(await screen.findByRole('alert')).toHaveTextContent('Chat limit reached');
    expect(screen.queryByText('Hello')).not.toBeInTheDocument();
  });

  it('uploads attachments sent without text and starts no reply', async () => {
    const onStream = commonHandlers(() => ndjson([]));
    const upload = vi.fn();
    server.use(
      http.get(`${base}/conversations/${conversationId}`, () =>
        HttpResponse.json({
          data: {
            id: conversationId,
            chatbotId: bot.id,
            isPinned: false,
            createdAt: '2026-01-01T00:00:00Z',
            messages: [],
          },
        }),
      ),
      http.post(`${base}/chatbot/${bot.id}/chat-documents/upload`, async ({ request }) => {
        const form = await request.formData();
        upload(form.get('conversationId'), form.has('file'));
        return HttpResponse.json({ data: { document: { id: 'd1', fileName: 'notes.txt' } } }, { status: 201 });
      }),
      http.get(`${base}/chatbot/${bot.id}/chat-documents/d1/status`, () =>
        HttpResponse.json({ data: { status: { processingStatus: 'embedding', processingProgress: 70 } } }),
      ),
    );
    renderPanel();
    await screen.findByText(/answers cited from/);
    fireEvent.change(screen.getByTestId('chat-file-input'), {
      target: { files: [new File(['hello'], 'notes.txt', { type: 'text/plain' })] },
    });
    expect(await screen.findByRole('button', { name: 'Remove notes.txt' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Send message' }));

    expect(await screen.findByText('📎 Uploaded: notes.txt')).toBeInTheDocument();
    expect(upload).toHaveBeenCalledWith(conversationId, true);
    const status = await screen.findByRole('status', { name: 'Document upload status' });
    await within(status).findByText('Generating embeddings… 70%');
    expect(onStream).not.toHaveBeenCalled();
  });

  it('takes no dropped file when the widget offers no uploads', async () => {
    commonHandlers(() => ndjson([]));
    renderPanel({ ...bot, appearance: JSON.stringify({ enableDocumentUpload: false }) });
    await screen.findByText(/answers cited from/);
    expect(screen.queryByTestId('chat-file-input')).not.toBeInTheDocument();
    const files = [new File(['hello'], 'notes.txt', { type: 'text/plain' })];
    const panel = screen.getByRole('region', { name: 'Chat with Acme Support' });
    fireEvent.dragEnter(panel, { dataTransfer: { types: ['Files'], files } });
    fireEvent.drop(panel, { dataTransfer: { types: ['Files'], files } });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.queryByRole('button', { name: 'Remove notes.txt' })).not.toBeInTheDocument();
  });

  it('aborts a running reply without an error line when the panel goes away', async () => {
    commonHandlers(() => ndjson([{ content: 'Still typing' }], { close: false }));
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const view = renderWithKit(
      <QueryClientProvider client={client}>
        <ChatPanel agent={bot} />
      </QueryClientProvider>,
    );
    await ask('Tell me everything');
    await screen.findByText('Still typing');
    view.unmount();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(document.body.textContent).not.toMatch(/Connection lost|abort/i);
  });
});
