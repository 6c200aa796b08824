import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import { useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import { listenDuringTests, server } from '../../test/server';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { assignedBotsKey } from '../chatbots/api';
import { config } from '../config';
import { useSessionStore } from '../session/sessionStore';
import { usePermissions, useViewGuard } from './usePermissions';
import type { ViewId } from './views';

listenDuringTests();

afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
  useActiveBotStore.getState().setAgent(null);
});

/** The frame's guard over a fresh cache, starting on `start`; answers the cache. */
function renderFrame(start: ViewId) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <Frame start={start} />
    </QueryClientProvider>,
  );
  return client;
}

function Frame({ start }: { start: ViewId }) {
  const [view, setView] = useState<ViewId>(start);
  const model = usePermissions();
  useViewGuard(view, setView, model);
  return (
    <>
      <output aria-label="view">{view}</output>
      <output aria-label="allowed">{model.loading ? 'loading' : [...model.allowedViews].join(' ')}</output>
    </>
  );
}

it('keeps a team member in history while allowed and moves them to chat when they pick a bot without chat-log access', async () => {
  server.use(
    http.get(`${config.apiBase}/chatbot/assigned`, () =>
      HttpResponse.json({
        data: {
          items: [
            { id: 'b1', permissions: { chatLogs: { view: true } } },
            { id: 'b2', permissions: { chatLogs: { view: false } } },
          ],
        },
      }),
    ),
    http.get(`${config.apiBase}/chatbot`, () =>
      HttpResponse.json({
        data: {
          docs: [
            { id: 'b1', name: 'One' },
            { id: 'b2', name: 'Two' },
          ],
        },
      }),
    ),
  );
  useSessionStore.setState({ status: 'authenticated', user: { type: 'TEAM_MEMBER', email: 'member@example.com' } });
  useActiveBotStore.getState().setAgent('b1');
  renderFrame('history');
  // While the assignments load, the guard waits rather than throwing the user out.
  expect(screen.getByLabelText('allowed')).toHaveTextContent('loading');
  expect(screen.getByLabelText('view')).toHaveTextContent('history');
  expect(await screen.findByText(/chat account support settings history/)).toBeInTheDocument();
  expect(screen.getByLabelText('view')).toHaveTextContent('history');

  act(() => {
    useActiveBotStore.getState().setAgent('b2');
  });
  expect(await screen.findByText('chat', { selector: 'output[aria-label="view"]' })).toBeInTheDocument();
  expect(screen.getByLabelText('allowed')).not.toHaveTextContent('history');
});

it('leaves a team member whose assignments fail with the four open views only', async () => {
  server.use(
    http.get(`${config.apiBase}/chatbot/assigned`, () => HttpResponse.json({ message: 'Boom' }, { status: 500 })),
    http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [] } })),
  );
  useSessionStore.setState({ status: 'authenticated', user: { type: 'TEAM_MEMBER' } });
  renderFrame('knowledge');
  expect(await screen.findByText('chat account support settings')).toBeInTheDocument();
  expect(screen.getByLabelText('view')).toHaveTextContent('chat');
});

it('keeps a team member’s rights, and their view, when a background refetch of the assignments fails', async () => {
  let failing = false;
  server.use(
    http.get(`${config.apiBase}/chatbot/assigned`, () =>
      failing
        ? HttpResponse.json({ message: 'Network blip' }, { status: 503 })
        : HttpResponse.json({ data: { items: [{ id: 'b1', permissions: { chatLogs: { view: true } } }] } }),
    ),
    http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [{ id: 'b1', name: 'One' }] } })),
  );
  useSessionStore.setState({ status: 'authenticated', user: { type: 'TEAM_MEMBER' } });
  useActiveBotStore.getState().setAgent('b1');
  const client = renderFrame('history');
  expect(await screen.findByText(/settings history/)).toBeInTheDocument();

  failing = true;
  await act(async () => {
    await client.refetchQueries({ queryKey: assignedBotsKey });
    // Query observers hear of the result on a later tick.
    await new Promise((resolve) => setTimeout(resolve, 20));
  });
  expect(client.getQueryState(assignedBotsKey)?.status).toBe('error');
  expect(screen.getByLabelText('allowed')).toHaveTextContent(/settings history/);
  expect(screen.getByLabelText('view')).toHaveTextContent('history');
});
