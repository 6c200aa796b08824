import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { tokenManager } from '../../core/auth/tokenManager';
import { config } from '../../core/config';
import { useSessionStore } from '../../core/session/sessionStore';
import type { User } from '../../core/session/user';
import { renderWithKit } from '../../test/renderWithKit';
import { listenDuringTests, server } from '../../test/server';
import ChatView from './ChatView';

listenDuringTests();

const base = config.apiBase;
const chatbots = [
  { id: 'b00000000000000000000001', name: 'Acme Support', appearance: '{}' },
  { id: 'b00000000000000000000002', name: 'Nimbus Sales', appearance: '{}' },
];
const at = '2026-01-01T00:00:00Z';
const conversations = [
  {
    id: 'c1',
    chatbotId: chatbots[0]?.id,
    createdAt: at,
    isPinned: false,
    messages: [{ id: 'm1', content: 'Where is my parcel?', createdAt: at }],
  },
  { id: 'c2', chatbotId: chatbots[0]?.id, createdAt: at, pinned: true, title: 'Refund question', messages: [] },
];

function backend({ pinStatus = 200 } = {}) {
  server.use(
    http.get(`${base}/chatbot`, () => HttpResponse.json({ data: { docs: chatbots } })),
    http.get(`${base}/chatbot/assigned`, () => HttpResponse.json({ data: { items: [{ id: chatbots[0]?.id }] } })),
    http.get(`${base}/conversations`, () => HttpResponse.json({ data: { docs: conversations } })),
    http.get(`${base}/conversation-folders`, () => HttpResponse.json({ data: [] })),
    http.patch(`${base}/conversations/c1/pin`, () => HttpResponse.json({ message: 'No' }, { status: pinStatus })),
    http.get(`${base}/chatbot/*/chat-documents/tier-limits`, () => HttpResponse.json({ data: { limits: {} } })),
    http.get(`${base}/ai-model-config-provider/ai-models/for-me`, () => HttpResponse.json({ data: [] })),
    http.get(`${base}/crawl/*`, () => HttpResponse.json({ data: { docs: [] } })),
    http.get(`${base}/qna`, () => HttpResponse.json({ data: { docs: [] } })),
    http.get(`${base}/text-training`, () => HttpResponse.json({ data: { docs: [] } })),
  );
}

function signedInAs(user: User) {
  useSessionStore.setState({ status: 'authenticated', user });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  renderWithKit(
    <QueryClientProvider client={client}>
      <ChatView />
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  vi.spyOn(tokenManager, 'getAccessToken').mockResolvedValue('token');
  useActiveBotStore.setState({
    agentId: null,
    conversationId: null,
    lastCitations: [],
    sourcesPanelOpen: true,
  });
});

describe('ChatView', () => {
  it('gives owners the inbox, pinned rows first, and the sources panel', async () => {
    backend();
    signedInAs({ type: 'BUSINESS_OWNER', email: 'owner@example.com' });
    const inbox = await screen.findByRole('navigation', { name: 'Chatbots and conversations' });
    await waitFor(() => {
      expect(useActiveBotStore.getState().agentId).toBe(chatbots[0]?.id);
    });
    const titles = await within(inbox).findAllByText(/Refund question|Where is my parcel\?/, {
      selector: '.pv-row-title',
    });
    expect(titles.map((t) => t.textContent)).toEqual(['Refund question', 'Where is my parcel?']);
    expect(within(inbox).getByRole('button', { name: '+ New chatbot' })).toBeInTheDocument();

    expect(screen.queryByRole('complementary', { name: 'Sources in this answer' })).not.toBeInTheDocument();
    act(() => {
      useActiveBotStore
        .getState()
        .setLastCitations([{ source: 'https://www.acme.example/faq', text: 'Free shipping over $50.' }]);
    });
    const panel = screen.getByRole('complementary', { name: 'Sources in this answer' });
    expect(panel).toHaveTextContent('“Free shipping over $50.”');
    expect(panel).toHaveTextContent('Open source ↗');
    await userEvent.click(within(panel).getByRole('button', { name: 'Hide sources panel' }));
    expect(screen.getByRole('button', { name: 'Show sources in this answer' })).toBeInTheDocument();
  });

  it('puts a refused pin back', async () => {
    backend({ pinStatus: 500 });
    signedInAs({ type: 'BUSINESS_OWNER', email: 'owner@example.com' });
    const pin = await screen.findByRole('button', { name: 'Pin conversation' });
    await userEvent.click(pin);
    await waitFor(() => {
      expect(screen.getAllByRole('button', { name: 'Unpin conversation' })).toHaveLength(1);
    });
  });

  it('creates a chatbot by name from the inbox, refreshes the list and makes it the active one; a refusal stays in the dialog', async () => {
    backend();
    const created: unknown[] = [];
    let listed = 0;
    let refuse = true;
    server.use(
      http.get(`${base}/chatbot`, () => {
        listed += 1;
        return HttpResponse.json({ data: { docs: chatbots } });
      }),
      http.post(`${base}/chatbot`, async ({ request }) => {
        if (refuse) {
          refuse = false;
          return HttpResponse.json({ message: 'Not enough message credits' }, { status: 400 });
        }
        created.push(await request.json());
        return HttpResponse.json({ data: { chatbot: { id: 'new-bot' } } }, { status: 201 });
      }),
    );
    const user = userEvent.setup();
    signedInAs({ type: 'BUSINESS_OWNER', email: 'owner@example.com' });
    await user.click(await screen.findByRole('button', { name: '+ New chatbot' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create a chatbot' });
    const create = within(dialog).getByRole('button', { name: 'Create chatbot' });
    expect(create).toBeDisabled();
    await user.type(within(dialog).getByPlaceholderText('e.g. Support Assistant'), '  Parcel Pal ');
    await user.click(create);
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Not enough message credits');
    expect(within(dialog).getByPlaceholderText('e.g. Support Assistant')).toHaveValue('  Parcel Pal ');

    const listedBefore = listed;
    await user.click(create);
    await waitFor(() => {
      expect(useActiveBotStore.getState().agentId).toBe('new-bot');
    });
    expect(created).toEqual([{ name: 'Parcel Pal', chatLimit: 100, isPublic: true }]);
    await waitFor(() => {
      expect(listed).toBeGreaterThan(listedBefore);
    });
  });

  it('gives team members the thread list and the minimal panel, without sources, folders or bot creation', async () => {
    backend();
    signedInAs({ type: 'TEAM_MEMBER', email: 'member@example.com' });
    const threads = await screen.findByRole('navigation', { name: 'Chatbot threads' });
    expect(await within(threads).findByText('📌 Refund question')).toBeInTheDocument();
    expect(await screen.findByText('How can I help you today?')).toBeInTheDocument();
    expect(screen.queryByRole('complementary', { name: 'Sources in this answer' })).not.toBeInTheDocument();
    expect(screen.queryByText('+ New chatbot')).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Pin conversation' })).not.toBeInTheDocument();
  });
});
