import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { tokenManager } from '../../core/auth/tokenManager';
import { ask, base, chatbot, conversationId, ndjson, renderPanel, serveChat } from './testFixtures';
import { listenDuringTests, server } from '../../test/server';

listenDuringTests();

function held() {
  let release: (response: Response) => void = () => undefined;
  const answer = new Promise<Response>((resolve) => {
    release = resolve;
  });
  return { answer, release };
}

async function choose(item: string) {
  await userEvent.click(screen.getByRole('button', { name: 'More options' }));
  await userEvent.click(await screen.findByRole('menuitem', { name: item }));
}

/** The panel with the seeded conversation open (its stored copy holds one question). */
async function openConversation(streamBody = () => ndjson([])) {
  serveChat(streamBody);
  useActiveBotStore.setState({ conversationId });
  const rendered = renderPanel();
  await screen.findByText('How long do refunds take?');
  return rendered;
}

beforeEach(() => {
  vi.spyOn(tokenManager, 'getAccessToken').mockResolvedValue('token');
  useActiveBotStore.setState({ agentId: chatbot.id, conversationId: null, lastCitations: [], sourcesPanelOpen: true });
});
afterEach(() => {
  vi.restoreAllMocks();
  // jsdom has no clipboard of its own; the share tests lend it one.
  Reflect.deleteProperty(navigator, 'clipboard');
});

describe('the chat menu', () => {
  it('Start New Chat stops a running reply and empties the panel', async () => {
    let stream: ReadableStreamDefaultController<Uint8Array> | undefined;
    const piece = (content: string) => new TextEncoder().encode(JSON.stringify({ content }) + '\n');
    serveChat(
      () =>
        new ReadableStream<Uint8Array>({
          start(controller) {
            stream = controller;
            controller.enqueue(piece('Still typing'));
          },
        }),
    );
    renderPanel();
    await ask('Tell me everything');
    await screen.findByText('Still typing');

    await choose('Start New Chat');
    await waitFor(() => {
      expect(screen.queryByText('Still typing')).not.toBeInTheDocument();
    });
    // The reply was abandoned: what the server still sends goes nowhere, and the composer is free.
    try {
      stream?.enqueue(piece(' and more'));
    } catch {
      // The reader cancelled the stream, as it should.
    }
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect(screen.queryByText(/and more/)).not.toBeInTheDocument();
    expect(screen.queryByText('Tell me everything')).not.toBeInTheDocument();
    expect(useActiveBotStore.getState().conversationId).toBeNull();
    expect(screen.getByLabelText('Message Acme Support')).toBeEnabled();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('Pin Chat shows the pin at once and takes it back when the server refuses', async () => {
    const pin = held();
    server.use(http.patch(`${base}/conversations/${conversationId}/pin`, () => pin.answer));
    await openConversation();

    await choose('Pin Chat');
    // Flipped before the server has answered.
    expect(await screen.findByTitle('Pinned')).toBeInTheDocument();
    pin.release(HttpResponse.json({ message: 'Conversation locked' }, { status: 409 }));
    expect(await screen.findByText('Could not update the pin — try again.')).toBeInTheDocument();
    expect(screen.queryByTitle('Pinned')).not.toBeInTheDocument();
  });

  it.each([
    ['copies the share link', true, 'Share link copied to clipboard ✓'],
    ['opens the share link in the browser without a clipboard', false, 'Share link opened in your browser.'],
  ])('Share Conversation %s', async (_, clipboardWorks, notice) => {
    const link = 'https://share.example/c/abc';
    server.use(
      http.post(`${base}/conversations/${conversationId}/share`, () => HttpResponse.json({ data: { shareUrl: link } })),
    );
    const writeText = vi.fn(() => (clipboardWorks ? Promise.resolve() : Promise.reject(new Error('denied'))));
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openConversation();

    await choose('Share Conversation');
    expect(await screen.findByText(notice)).toBeInTheDocument();
    expect(writeText).toHaveBeenCalledWith(link);
    if (clipboardWorks) expect(open).not.toHaveBeenCalled();
    else expect(open).toHaveBeenCalledWith(link, '_blank', 'noopener,noreferrer');
  });

  it('Clear Conversation deletes it on the server and starts afresh', async () => {
    const deleted = vi.fn();
    server.use(
      http.delete(`${base}/conversations`, async ({ request }) => {
        deleted(await request.json());
        return HttpResponse.json({ data: {} });
      }),
    );
    await openConversation();

    await choose('Clear Conversation');
    await waitFor(() => {
      expect(screen.queryByText('How long do refunds take?')).not.toBeInTheDocument();
    });
    expect(deleted).toHaveBeenCalledWith(expect.objectContaining({ chatbotId: chatbot.id }));
    expect(JSON.stringify(deleted.mock.calls[0])).toContain(conversationId);
    expect(useActiveBotStore.getState().conversationId).toBeNull();
  });
});

describe('the model switcher', () => {
  it('says "Switching…" while the new default model is saved', async () => {
    serveChat(() => ndjson([]));
    const saved = held();
    const sent = vi.fn();
    server.use(
      http.get(`${base}/ai-model-config-provider/ai-models/for-me`, () =>
        HttpResponse.json({
          data: [
            { id: 'm1', name: 'Model One' },
            { id: 'm2', name: 'Model Two' },
          ],
        }),
      ),
      http.patch(`${base}/chatbot/${chatbot.id}/ai-model`, async ({ request }) => {
        sent(await request.json());
        return saved.answer;
      }),
    );
    renderPanel({ ...chatbot, aiModelId: 'm1' });
    const switcher = await screen.findByRole('button', { name: /Model One/ });

    await userEvent.click(switcher);
    await userEvent.click(await screen.findByRole('menuitem', { name: 'Model Two' }));
    expect(await screen.findByRole('button', { name: /Switching…/ })).toBeDisabled();
    expect(sent).toHaveBeenCalledWith({ aiModelId: 'm2' });
    saved.release(HttpResponse.json({ data: {} }));
    await waitFor(() => {
      expect(screen.queryByRole('button', { name: /Switching…/ })).not.toBeInTheDocument();
    });
  });
});

describe('citations', () => {
  it('lists at most eight sources and opens an uploaded document through a download link', async () => {
    const citations = Array.from({ length: 10 }, (_, i) => ({
      source: `s3://docs/Guide-${String(i + 1)}.pdf`,
      text: `Passage ${String(i + 1)}`,
    }));
    serveChat(() => ndjson([{ content: 'See the guide [1].' }, { content: '', isComplete: true, citations }]));
    const asked = vi.fn();
    server.use(
      http.get(`${base}/chatbot/citation/download`, ({ request }) => {
        asked(Object.fromEntries(new URL(request.url).searchParams));
        return HttpResponse.json({ data: { downloadUrl: 'https://files.example/Guide-2.pdf?sig=1' } });
      }),
    );
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    renderPanel();
    await ask('Where is the guide?');

    const sources = await screen.findByRole('list');
    expect(within(sources).getAllByRole('listitem')).toHaveLength(8);
    await userEvent.click(within(sources).getByTitle('Open Guide-2.pdf in your browser'));
    await waitFor(() => {
      expect(open).toHaveBeenCalledWith('https://files.example/Guide-2.pdf?sig=1', '_blank', 'noopener,noreferrer');
    });
    expect(asked).toHaveBeenCalledWith({ s3Uri: 's3://docs/Guide-2.pdf', chatbotId: chatbot.id });
  });
});
