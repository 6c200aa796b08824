import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { config } from '../../core/config';
import { useSessionStore } from '../../core/session/sessionStore';
import type { User } from '../../core/session/user';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import HandoffView from './HandoffView';

listenDuringTests();

const BOT = '6650a1f0c2d4e8a1b3c5d701';
const requests = [
  {
    id: 'h1',
    status: 'PENDING',
    userName: 'Maya',
    userMessage: 'Order missing',
    createdAt: '2026-01-01T10:00:00Z',
    conversationId: 'c'.repeat(24),
  },
  { id: 'h2', status: 'RESOLVED', userEmail: 'kwame@example.com', createdAt: '2026-01-01T09:00:00Z' },
];

function serveInbox() {
  const sent: { method: string; path: string; body: unknown }[] = [];
  server.use(
    http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [{ id: BOT, name: 'Acme' }] } })),
    http.get(`${config.apiBase}/handoff`, ({ request }) => {
      const status = new URL(request.url).searchParams.get('status');
      return HttpResponse.json({
        data: { handoffRequests: requests.filter((r) => status === null || r.status === status) },
      });
    }),
    http.get(`${config.apiBase}/handoff/analytics`, () =>
      HttpResponse.json({
        data: { byStatus: { pending: 1, inProgress: 0, resolved: 1 }, avgResponseTimeMinutes: 4.4 },
      }),
    ),
    http.get(`${config.apiBase}/chatbot/${BOT}/handoff-settings`, () =>
      HttpResponse.json({ data: { settings: { handoffEnabled: true } } }),
    ),
    http.patch(`${config.apiBase}/*`, async ({ request }) => {
      sent.push({ method: 'PATCH', path: new URL(request.url).pathname, body: await request.json() });
      return HttpResponse.json({ data: {} });
    }),
  );
  return sent;
}

function signIn(user: User) {
  useSessionStore.setState({ status: 'authenticated', user });
}

beforeEach(() => {
  useActiveBotStore.getState().setAgent(BOT);
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
});

it('selects the first request, groups the list and needs a note to cancel', async () => {
  signIn({ type: 'BUSINESS_OWNER' });
  const sent = serveInbox();
  renderWithClient(<HandoffView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });

  expect(await screen.findByText('1 pending · 0 in progress · 1 resolved · avg response 4m')).toBeInTheDocument();
  const detail = await screen.findByRole('article', { name: 'Handoff request' });
  expect(within(detail).getByText('Order missing')).toBeInTheDocument();
  expect(screen.getByText('NEEDS ATTENTION (1)')).toBeInTheDocument();
  expect(screen.getByText('CLOSED (1)')).toBeInTheDocument();

  await user.click(within(detail).getByRole('button', { name: 'Cancel request' }));
  const dialog = await screen.findByRole('dialog', { name: 'Cancel handoff request' });
  const confirm = within(dialog).getByRole('button', { name: 'Cancel request' });
  expect(confirm).toBeDisabled();
  await user.type(within(dialog).getByLabelText('Cancellation note'), '   ');
  expect(confirm).toBeDisabled();
  await user.type(within(dialog).getByLabelText('Cancellation note'), 'Duplicate ');
  await user.click(confirm);
  await waitFor(() => {
    expect(sent).toEqual([
      { method: 'PATCH', path: '/handoff/h1/status', body: { status: 'CANCELLED', statusNote: 'Duplicate' } },
    ]);
  });
}, 30_000);

it('moves to the first remaining request when a filter hides the selected one', async () => {
  signIn({ type: 'BUSINESS_OWNER' });
  serveInbox();
  renderWithClient(<HandoffView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  await screen.findByText('Order missing', { selector: '.pv-message-box' });
  await user.selectOptions(screen.getByLabelText('Filter by status'), 'RESOLVED');
  const detail = await screen.findByRole('article', { name: 'Handoff request' });
  await waitFor(() => {
    expect(within(detail).getByText('kwame@example.com')).toBeInTheDocument();
  });
  expect(within(detail).getByText('No message left.')).toBeInTheDocument();
  expect(within(detail).queryByRole('button', { name: 'Open conversation →' })).not.toBeInTheDocument();
  expect(within(detail).queryByRole('button', { name: 'Resolve' })).not.toBeInTheDocument();
}, 30_000);

it('opens the request’s conversation in the chat view', async () => {
  signIn({ type: 'BUSINESS_OWNER' });
  serveInbox();
  const navigate = vi.fn();
  renderWithClient(<HandoffView navigate={navigate} />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: 'Open conversation →' }));
  expect(useActiveBotStore.getState()).toMatchObject({ agentId: BOT, conversationId: 'c'.repeat(24) });
  expect(navigate).toHaveBeenCalledWith('chat');
}, 30_000);

it('leaves the switch as stored for a user without edit rights on chat logs', async () => {
  signIn({ type: 'ADMIN', adminPermissions: {} });
  const sent = serveInbox();
  renderWithClient(<HandoffView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  const toggle = await screen.findByRole('switch', { name: 'Handoff enabled' });
  await waitFor(() => {
    expect(toggle).toBeChecked();
  });
  await user.click(toggle);
  expect(toggle).toBeChecked();
  expect(screen.getByRole('button', { name: 'Start handling' })).toBeDisabled();
  expect(sent).toEqual([]);
}, 30_000);

it('says why a cancel failed inside the dialog that is still open', async () => {
  signIn({ type: 'BUSINESS_OWNER' });
  serveInbox();
  server.use(
    http.patch(`${config.apiBase}/handoff/h1/status`, () =>
      HttpResponse.json({ message: 'Request already closed' }, { status: 409 }),
    ),
  );
  renderWithClient(<HandoffView navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  const detail = await screen.findByRole('article', { name: 'Handoff request' });
  await user.click(within(detail).getByRole('button', { name: 'Cancel request' }));
  const dialog = await screen.findByRole('dialog', { name: 'Cancel handoff request' });
  await user.type(within(dialog).getByLabelText('Cancellation note'), 'Duplicate');
  await user.click(within(dialog).getByRole('button', { name: 'Cancel request' }));
  expect(await within(dialog).findByRole('alert')).toHaveTextContent('Request already closed');
});
