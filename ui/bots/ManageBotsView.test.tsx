import { MantineProvider } from '@mantine/core';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listenDuringTests, server } from '../test/server';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import type { User } from '../core/session/user';
import { mantineTheme } from '../core/theme/mantineTheme';
import { ToastHost } from '../core/toast/ToastHost';
import { useToastStore } from '../core/toast/toastStore';
import ManageBotsView from './ManageBotsView';

listenDuringTests();
configure({ asyncUtilTimeout: 4000 });

const base = config.apiBase;
const chatbots = [
  { id: 'b1', name: 'Acme Support', isPublic: true, aiModel: { id: 'm', name: 'GPT-4o mini' }, description: 'Helps.' },
  { id: 'b2', name: 'harbor hr', isPublic: false },
];

interface Backend {
  features?: object[];
  allocation?: object;
  bots?: object[];
  create?: () => Response;
}

function backend({ features = [], allocation, bots: list = chatbots, create }: Backend = {}) {
  const created: unknown[] = [];
  server.use(
    http.get(`${base}/chatbot`, () => HttpResponse.json({ data: { docs: list } })),
    http.get(`${base}/chatbot/analytics/user`, () =>
      HttpResponse.json({
        data: {
          messagesConsumed: { used: 1746, total: 10000, percentage: 17.46, isUnlimited: false },
          messagesAllocated: { allocated: 6500, total: -1, percentage: 0, isUnlimited: false },
          activeBots: { active: 3, total: 5, percentage: 60 },
          trainingCharacters: { current: 1500, total: 1_000_000, percentage: 0.15 },
        },
      }),
    ),
    http.get(`${base}/chatbot/analytics/message-allocation`, () =>
      HttpResponse.json({
        data: allocation ?? {
          isUnlimited: false,
          totalCredits: 10000,
          availableCredits: 300,
          bots: [{ id: 'b1', used: 1240, limit: 3000 }],
        },
      }),
    ),
    http.get(`${base}/user/feature-usage/status`, () => HttpResponse.json({ data: { featureUsage: features } })),
    http.get(`${base}/subscription/me/display`, () =>
      HttpResponse.json({ data: { subscription: { plan: { name: 'Growth', type: 'PRO' } } } }),
    ),
    http.post(`${base}/chatbot`, async ({ request }) => {
      created.push(await request.json());
      return create ? create() : HttpResponse.json({ data: { chatbot: { id: 'new-bot' } } }, { status: 201 });
    }),
  );
  return { created };
}

function renderView(user: User = { type: 'BUSINESS_OWNER', email: 'o@example.com' }) {
  useSessionStore.setState({ status: 'authenticated', user });
  const navigate = vi.fn();
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <MantineProvider theme={mantineTheme}>
      <QueryClientProvider client={client}>
        <ManageBotsView navigate={navigate} label="Manage Bots" idleMinutes={0} setIdleMinutes={vi.fn()} />
        <ToastHost />
      </QueryClientProvider>
    </MantineProvider>,
  );
  return { navigate };
}

beforeEach(() => {
  useActiveBotStore.getState().setAgent(null);
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
  useToastStore.setState({ toasts: [] });
});

// Dialog flows type and click a lot; the shared machine can be slow.
describe('ManageBotsView', { timeout: 20_000 }, () => {
  it('shows the meters, the plan and one card per bot, and opens a bot in the chat view', async () => {
    backend();
    const user = userEvent.setup();
    const { navigate } = renderView();
    const cardOf = (button: HTMLElement) => button.closest<HTMLElement>('.pv-botcard') ?? button;
    const card = cardOf(await screen.findByRole('button', { name: 'Open Acme Support' }));
    expect(within(card).getByText('AS')).toBeInTheDocument();
    expect(within(card).getByText('Public · GPT-4o mini')).toBeInTheDocument();
    expect(within(card).getByText('1,240 / 3,000')).toBeInTheDocument();
    const openOther = screen.getByRole('button', { name: 'Open harbor hr' });
    const other = cardOf(openOther);
    expect(within(other).getByText('HH')).toBeInTheDocument();
    expect(within(other).getByText('Private')).toBeInTheDocument();
    expect(within(other).queryByText('Messages')).not.toBeInTheDocument();

    const consumed = screen.getByRole('region', { name: 'Message Consumed' });
    expect(consumed).toHaveTextContent('MESSAGE CONSUMED1,746 / 10K17%');
    expect(screen.getByRole('region', { name: 'Message Allocated' })).toHaveTextContent('6,500 / Unlimited∞');
    expect(screen.getByRole('region', { name: 'Training Characters' })).toHaveTextContent('1,500 / 1M0%');
    expect(screen.getByRole('region', { name: 'Plan' })).toHaveTextContent('Growth');

    await user.click(screen.getByRole('button', { name: 'Upgrade Now' }));
    expect(navigate).toHaveBeenLastCalledWith('billing');
    openOther.focus();
    await user.keyboard('{Enter}');
    expect(useActiveBotStore.getState().agentId).toBe('b2');
    expect(navigate).toHaveBeenLastCalledWith('chat');
  });

  it('creates a bot with the typed limit, makes it active and opens the knowledge view', async () => {
    const { created } = backend({ features: [{ featureName: 'chatBot', used: 2, limit: 3 }] });
    const user = userEvent.setup();
    const { navigate } = renderView();
    await user.click(await screen.findByRole('button', { name: '+ Create Chatbot' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Chatbot' });
    const create = within(dialog).getByRole('button', { name: 'Create Chatbot' });
    expect(within(dialog).getByText('Remaining: 300')).toBeInTheDocument();
    expect(create).toBeDisabled();

    await user.type(within(dialog).getByLabelText('Bot Name'), '  Billing Buddy ');
    expect(create).toBeDisabled();
    const limit = within(dialog).getByLabelText(/Chat Limit/);
    await user.type(limit, '3a01');
    expect(limit).toHaveValue('301');
    expect(create).toBeDisabled();
    await user.type(limit, '{Backspace}0');
    expect(create).toBeEnabled();
    await user.click(create);

    expect(await screen.findByText('Chatbot Created')).toBeInTheDocument();
    expect(created).toEqual([{ name: 'Billing Buddy', chatLimit: 300, isPublic: true }]);
    expect(useActiveBotStore.getState().agentId).toBe('new-bot');
    expect(navigate).toHaveBeenCalledWith('knowledge');
  });

  it('refuses to open the dialog when the plan has no bot left, with a red toast', async () => {
    backend({ features: [{ featureName: 'chatBot', used: 3, limit: 3, isUnlimited: false }] });
    const user = userEvent.setup();
    renderView();
    await user.click(await screen.findByRole('button', { name: '+ Create Chatbot' }));
    // Toasts are read out by the window's polite region, so the card itself carries no role.
    const toast = (await screen.findByText('Chatbot Limit Reached')).closest('.pv-toast');
    expect(toast).toHaveClass('pv-toast-red');
    expect(toast).toHaveTextContent(
      'Chatbot Limit ReachedPlease upgrade your plan or purchase add-ons to create more chatbots.',
    );
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('keeps a bot public when no private slot is left, and blocks creation from an empty pool', async () => {
    backend({
      features: [{ featureName: 'privateChatbots', used: 2, limit: 2 }],
      allocation: { isUnlimited: false, totalCredits: 100, availableCredits: 0, bots: [] },
    });
    const user = userEvent.setup();
    renderView();
    await user.click(await screen.findByRole('button', { name: '+ Create Chatbot' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Chatbot' });
    expect(within(dialog).getByText('Private slots left: 0')).toBeInTheDocument();
    const visibility = within(dialog).getByRole('switch', { name: /^Public Bot/ });
    await user.click(visibility);
    expect(visibility).toBeChecked();
    expect(await screen.findByText('Private Chatbots Limit Reached')).toBeInTheDocument();

    expect(within(dialog).getByLabelText(/Chat Limit/)).toBeDisabled();
    expect(within(dialog).getByRole('alert')).toHaveTextContent(
      'No message credits are available for a new chatbot. Free up allocated credits or upgrade your plan.',
    );
    await user.type(within(dialog).getByLabelText('Bot Name'), 'Bot');
    expect(within(dialog).getByRole('button', { name: 'Create Chatbot' })).toBeDisabled();
  });

  it('shows a refusal in the dialog and keeps what was typed after closing', async () => {
    backend({
      allocation: { isUnlimited: true, totalCredits: -1, availableCredits: -1, bots: [] },
      create: () => HttpResponse.json({ message: 'Not enough message credits: 0 available' }, { status: 400 }),
    });
    const user = userEvent.setup();
    renderView();
    await user.click(await screen.findByRole('button', { name: '+ Create Chatbot' }));
    let dialog = await screen.findByRole('dialog', { name: 'Create Chatbot' });
    expect(within(dialog).getByText('Remaining: Unlimited')).toBeInTheDocument();
    await user.type(within(dialog).getByLabelText('Bot Name'), 'Bot');
    await user.type(within(dialog).getByLabelText(/Chat Limit/), '5000000');
    await user.click(within(dialog).getByRole('button', { name: 'Create Chatbot' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Not enough message credits: 0 available');

    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await user.click(screen.getByRole('button', { name: '+ Create Chatbot' }));
    dialog = await screen.findByRole('dialog', { name: 'Create Chatbot' });
    expect(within(dialog).getByLabelText('Bot Name')).toHaveValue('Bot');
  });

  it('moves credits for one bot within its allowed range', async () => {
    backend();
    const sent: unknown[] = [];
    server.use(
      http.patch(`${base}/chatbot/b1/chat-limit`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ data: {} });
      }),
    );
    const user = userEvent.setup();
    renderView();
    await user.click(await screen.findByRole('button', { name: 'Edit message limit for Acme Support' }));
    const dialog = await screen.findByRole('dialog', { name: 'Message Limit — Acme Support' });
    expect(dialog).toHaveTextContent('Consumed1,240Allocated3,000Pool Left300');
    const field = within(dialog).getByLabelText(/Message allocation/);
    expect(field).toHaveValue('3000');
    expect(dialog).toHaveTextContent('Between 1,240 (already used) and 3,300 (allocation + unused pool)');
    await user.clear(field);
    await user.type(field, '1239');
    expect(dialog).toHaveTextContent('Allocation cannot be below messages already used (1,240)');
    expect(within(dialog).getByRole('button', { name: 'Save' })).toBeDisabled();
    await user.type(field, '{Backspace}{Backspace}40');
    await user.click(within(dialog).getByRole('button', { name: 'Save' }));
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    expect(sent).toEqual([{ chatLimit: 1240 }]);

    // A bot without an allocation entry starts at 0.
    await user.click(screen.getByRole('button', { name: 'Edit message limit for harbor hr' }));
    const other = await screen.findByRole('dialog', { name: 'Message Limit — harbor hr' });
    expect(within(other).getByLabelText(/Message allocation/)).toHaveValue('0');
  });

  it('hides the create button from an admin without the creation grant and shows the empty state', async () => {
    backend({ bots: [] });
    renderView({ type: 'ADMIN', adminPermissions: { chatLogs: true } });
    expect(await screen.findByText('No Bots Available')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '+ Create Chatbot' })).not.toBeInTheDocument();
  });
});
