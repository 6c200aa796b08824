import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { config } from '../../core/config';
import { useSessionStore } from '../../core/session/sessionStore';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import HistoryView from './HistoryView';

const exportTextFile = vi.hoisted(() => vi.fn<(name: string, text: string) => Promise<boolean>>());
vi.mock('../../core/files/exportFile', () => ({ exportTextFile }));

listenDuringTests();

const BOT = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
const conversation = (id: string, first: string) => ({
  id,
  chatbotId: BOT.id,
  isPinned: false,
  country: 'ES',
  detectedLanguage: 'es',
  createdAt: '2026-01-01T00:00:00Z',
  chatbot: { aiModel: { name: 'GPT-4o mini' } },
  messages: [{ id: `${id}-m`, content: first, isFromUser: true, createdAt: '2026-01-01T00:00:00Z' }],
});

function serveList() {
  const listQueries: URLSearchParams[] = [];
  server.use(
    http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [BOT] } })),
    http.get(`${config.apiBase}/conversations`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      if (query.get('isDownload') === 'true') {
        return HttpResponse.json({ message: 'Exports need the Pro plan', statusCode: 403 }, { status: 403 });
      }
      listQueries.push(query);
      return HttpResponse.json({
        data: {
          docs: [conversation('a'.repeat(24), 'Hola  amigos')],
          pagination: { hasNextPage: false, totalDocs: 1 },
        },
      });
    }),
  );
  return listQueries;
}

beforeEach(() => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER' } });
  useActiveBotStore.getState().setAgent(BOT.id);
  exportTextFile.mockReset();
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
});

it('asks for the list once the typing pauses, with the trimmed text', async () => {
  const queries = serveList();
  renderWithClient(<HistoryView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  expect(await screen.findByText('Hola amigos')).toBeInTheDocument();
  expect(screen.getByText('1 conversation')).toBeInTheDocument();
  await user.type(screen.getByLabelText('Search conversations'), ' refund ');
  await waitFor(() => {
    expect(queries).toHaveLength(2);
  });
  expect(queries[1]?.get('search')).toBe('refund');
  // No request went out per keystroke.
  await new Promise((resolve) => setTimeout(resolve, 500));
  expect(queries).toHaveLength(2);
}, 30_000);

it('reports a refused export with the server’s message and writes no file', async () => {
  serveList();
  renderWithClient(<HistoryView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('checkbox', { name: `Select conversation ${'a'.repeat(24)}` }));
  const bar = screen.getByRole('toolbar', { name: 'Selected rows' });
  expect(within(bar).getByText('1 conversation selected')).toBeInTheDocument();
  await user.click(within(bar).getByRole('button', { name: '⬇ Export' }));
  expect(await screen.findByText('Exports need the Pro plan')).toBeInTheDocument();
  expect(exportTextFile).not.toHaveBeenCalled();
}, 30_000);

it('continues a conversation in the chat view', async () => {
  serveList();
  server.use(
    http.get(`${config.apiBase}/conversations/:id`, () =>
      HttpResponse.json({ data: { ...conversation('a'.repeat(24), 'Hola'), aiModel: { name: 'GPT-4o mini' } } }),
    ),
  );
  const navigate = vi.fn();
  renderWithClient(<HistoryView navigate={navigate} />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByText('Hola amigos'));
  expect(await screen.findByText('Visitor from Spain')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Continue in Chat →' }));
  expect(useActiveBotStore.getState()).toMatchObject({ agentId: BOT.id, conversationId: 'a'.repeat(24) });
  expect(navigate).toHaveBeenCalledWith('chat');
}, 30_000);

it('keeps the first page and says so when the next one fails to load, then loads it on "Try again"', async () => {
  serveList();
  let secondFails = true;
  server.use(
    http.get(`${config.apiBase}/conversations`, ({ request }) => {
      const page = new URL(request.url).searchParams.get('page');
      if (page === '2') {
        if (secondFails) {
          secondFails = false;
          return HttpResponse.json({ message: 'Gateway timeout' }, { status: 504 });
        }
        return HttpResponse.json({
          data: { docs: [conversation('b'.repeat(24), 'Adiós')], pagination: { hasNextPage: false, totalDocs: 2 } },
        });
      }
      return HttpResponse.json({
        data: { docs: [conversation('a'.repeat(24), 'Hola')], pagination: { hasNextPage: true, totalDocs: 2 } },
      });
    }),
  );
  renderWithClient(<HistoryView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: 'Load more' }));
  expect(await screen.findByText('Couldn’t load more.')).toBeInTheDocument();
  expect(screen.getByText('Hola')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Try again' }));
  expect(await screen.findByText('Adiós')).toBeInTheDocument();
  expect(screen.queryByText('Couldn’t load more.')).not.toBeInTheDocument();
}, 30_000);
