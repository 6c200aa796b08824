import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAnnouncer } from '../../core/a11y/announcer';
import { LiveRegion } from '../../core/a11y/LiveRegion';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { tokenManager } from '../../core/auth/tokenManager';
import { useChatRequestStore } from '../../core/chatRequests/chatRequestStore';
import { ask, base, chatbot, conversationId, ndjson, renderPanel, serveChat } from './testFixtures';
import { conversationsKey } from './api';
import { DROPPED_ANSWER_TEXT } from './useChatPanel';
import { listenDuringTests, server } from '../../test/server';

const citation = {
  source: 's3://docs/Return-Policy.pdf',
  text: 'Refunds take 5 to 7 business days.',
  pageStart: 3,
  pageEnd: 3,
};

listenDuringTests();

beforeEach(() => {
  vi.spyOn(tokenManager, 'getAccessToken').mockResolvedValue('token');
  useActiveBotStore.setState({ agentId: chatbot.id, conversationId: null, lastCitations: [], sourcesPanelOpen: true });
  useAnnouncer.setState({ announcements: [] });
});

/** A reply stream the test feeds piece by piece; `null` ends it. */
function heldStream() {
  const encoder = new TextEncoder();
  let send: (event: object | null) => void = () => undefined;
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      send = (event) => {
        if (event === null) controller.close();
        else controller.enqueue(encoder.encode(JSON.stringify(event) + '\n'));
      };
    },
  });
  return {
    body,
    send: (event: object | null) => {
      act(() => {
        send(event);
      });
    },
  };
}

describe('ChatPanel', () => {
  it('starts a conversation, streams a cited answer and keeps it when the transcript reloads early', async () => {
    serveChat(() =>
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
      expect(invalidate).toHaveBeenCalledWith({ queryKey: conversationsKey(chatbot.id) });
    });
    // The reloaded copy (question only) has arrived by now and did not take the answer away.
    await waitFor(() => {
      expect(screen.getAllByText('How long do refunds take?')).toHaveLength(1);
    });
    expect(screen.getByRole('button', { name: 'Source 1: Return-Policy.pdf' })).toBeInTheDocument();
    expect(screen.getByLabelText('Message Acme Support')).toBeEnabled();
  });

  it('announces a streamed answer once, whole, when it is complete, and never piece by piece', async () => {
    const stream = heldStream();
    serveChat(() => stream.body);
    render(<LiveRegion />);
    const region = screen.getByRole('log', { name: 'Announcements' });
    renderPanel();
    await ask('How long do refunds take?');

    stream.send({ content: 'Refunds take ' });
    const partial = await screen.findByText(/^Refunds take/);
    stream.send({ content: '5 to 7 business days.' });
    await screen.findByText(/5 to 7 business days\./);
    expect(partial.closest('[aria-live], [role=log], [role=status], [role=alert]')).toBeNull();
    expect(region).toBeEmptyDOMElement();

    stream.send({ content: '', isComplete: true, citations: [], messageId: 'a1' });
    stream.send(null);
    await waitFor(() => {
      expect(region.children).toHaveLength(1);
    });
    expect(region).toHaveTextContent(/^Refunds take 5 to 7 business days\.$/);
  });

  it('shows each conversation’s own messages when the user switches away and back, loading in between', async () => {
    serveChat(() => ndjson([{ content: 'Five to seven days.' }, { content: '', isComplete: true, citations: [] }]));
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
            chatbotId: chatbot.id,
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

  it('answers a question posted from elsewhere in a new chat, not in the conversation that was open', async () => {
    const onStream = serveChat(() => ndjson([{ content: 'Five to seven days.' }, { content: '', isComplete: true }]));
    const open = 'beefbeefbeefbeefbeefbeef';
    server.use(
      http.get(`${base}/conversations/${open}`, () =>
        HttpResponse.json({
          data: {
            id: open,
            chatbotId: chatbot.id,
            createdAt: '2026-01-01T00:00:00Z',
            messages: [{ id: 'o1', content: 'An older question', isFromUser: true, createdAt: '2026-01-01T00:00:00Z' }],
          },
        }),
      ),
    );
    useActiveBotStore.getState().setConversation(open);
    // Posted for another bot: left for that bot's panel.
    useChatRequestStore.getState().post({ kind: 'ask', chatbotId: 'another', question: 'Not for this one' });
    renderPanel(chatbot, { takesRequests: true });
    await screen.findByText('An older question');
    expect(useChatRequestStore.getState().request).toMatchObject({ chatbotId: 'another' });

    act(() => {
      useChatRequestStore
        .getState()
        .post({ kind: 'ask', chatbotId: chatbot.id, question: 'How long do refunds take?' });
    });
    await screen.findByText('Five to seven days.');
    expect(screen.queryByText('An older question')).not.toBeInTheDocument();
    expect(useActiveBotStore.getState().conversationId).toBe(conversationId);
    expect(onStream).toHaveBeenCalledTimes(1);
    expect(useChatRequestStore.getState().request).toBeNull();

    act(() => {
      useChatRequestStore.getState().post({ kind: 'newChat' });
    });
    await waitFor(() => {
      expect(screen.queryByText('Five to seven days.')).not.toBeInTheDocument();
    });
    expect(useActiveBotStore.getState().conversationId).toBeNull();
  });

  it('keeps an answer whose stream ends without a final event, without citations', async () => {
    serveChat(() => ndjson([{ content: 'Partial but whole' }]));
    renderPanel();
    await ask('Anything?');
    expect(await screen.findByText('Partial but whole')).toBeInTheDocument();
    expect(screen.getByText('Copy answer')).toBeInTheDocument();
    expect(screen.queryByText('SOURCES')).not.toBeInTheDocument();
  });

  it('drops the partial answer on an error event and keeps the question', async () => {
    serveChat(() =>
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

  it('gives the question back when the connection drops mid-answer, and says so', async () => {
    serveChat(
      () =>
        new ReadableStream({
          start(controller) {
            controller.enqueue(new TextEncoder().encode(JSON.stringify({ content: 'Half an ans' }) + '\n'));
            setTimeout(() => {
              controller.error(new TypeError('network error'));
            }, 10);
          },
        }),
    );
    renderPanel();
    await ask('How long do refunds take?');
    expect(await screen.findByRole('alert')).toHaveTextContent(DROPPED_ANSWER_TEXT);
    expect(screen.getByLabelText('Message Acme Support')).toHaveValue('How long do refunds take?');
    expect(screen.queryByText(/Half an ans/)).not.toBeInTheDocument();
  });

  it('shows the reason when the conversation cannot be started', async () => {
    serveChat(() => ndjson([]));
    server.use(
      http.post(`${base}/conversations`, () => HttpResponse.json({ message: 'Chat limit reached' }, { status: 403 })),
    );
    renderPanel();
    await ask('Hello');
    expect(await screen.findByRole('alert')).toHaveTextContent('Chat limit reached');
    expect(screen.queryByText('Hello')).not.toBeInTheDocument();
  });

  it('uploads attachments sent without text and starts no reply', async () => {
    const onStream = serveChat(() => ndjson([]));
    const upload = vi.fn();
    server.use(
      http.get(`${base}/conversations/${conversationId}`, () =>
        HttpResponse.json({
          data: {
            id: conversationId,
            chatbotId: chatbot.id,
            isPinned: false,
            createdAt: '2026-01-01T00:00:00Z',
            messages: [],
          },
        }),
      ),
      http.post(`${base}/chatbot/${chatbot.id}/chat-documents/upload`, async ({ request }) => {
        const form = await request.formData();
        upload(form.get('conversationId'), form.has('file'));
        return HttpResponse.json({ data: { document: { id: 'd1', fileName: 'notes.txt' } } }, { status: 201 });
      }),
      http.get(`${base}/chatbot/${chatbot.id}/chat-documents/d1/status`, () =>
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
    serveChat(() => ndjson([]));
    renderPanel({ ...chatbot, appearance: JSON.stringify({ enableDocumentUpload: false }) });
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
    serveChat(() => ndjson([{ content: 'Still typing' }], { close: false }));
    const { view } = renderPanel();
    await ask('Tell me everything');
    await screen.findByText('Still typing');
    view.unmount();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(document.body.textContent).not.toMatch(/Connection lost|abort/i);
  });
});
