import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { MantineProvider } from '@mantine/core';
import { configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { lazy } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { listenDuringTests, server } from '../../test/server';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { config } from '../config';
import type { ViewId } from '../permissions/views';
import { useSessionStore } from '../session/sessionStore';
import type { User } from '../session/user';
import { mantineTheme } from '../theme/mantineTheme';
import { Frame } from './Frame';
import type { FrameView, FrameViewProps, SidebarSection } from './viewRegistry';

listenDuringTests();
// The shared machine can be slow to settle the first render.
configure({ asyncUtilTimeout: 4000 });

afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
  useActiveBotStore.getState().setAgent(null);
});

function TestView({ label, navigate }: FrameViewProps) {
  return (
    <div>
      <h1>{label} view</h1>
      <button
        type="button"
        onClick={() => {
          navigate('knowledge');
        }}
      >
        to knowledge
      </button>
    </div>
  );
}
const load = () => Promise.resolve({ default: TestView });
const entry = (id: ViewId, label: string, section?: SidebarSection, sidebar = true): FrameView => ({
  id,
  label,
  sidebar,
  section,
  Component: lazy(load),
});
const registry: FrameView[] = [
  entry('dashboard', 'Dashboard', null),
  entry('chat', 'Conversation', null),
  entry('knowledge', 'Knowledge', 'KNOWLEDGE BASE'),
  entry('history', 'Chat logs', 'INTERACTIONS'),
  entry('handoff', 'Handoff', 'INTERACTIONS'),
  entry('leads', 'Leads', 'INTERACTIONS'),
  entry('builder', 'Tune bot', 'BOT'),
  entry('appearance', 'Appearance', 'BOT'),
  entry('deploy', 'Deploy', 'BOT'),
  entry('roi', 'ROI & Metrics', 'BOT'),
  entry('gaps', 'Knowledge gaps', 'BOT'),
  entry('botsettings', 'Bot settings', 'BOT'),
  entry('phoneline', 'Phone line', 'VOICE'),
  entry('aibuilder', 'AI builder', 'ADVANCED'),
  entry('team', 'Team'),
  entry('billing', 'Plans & Billing'),
  entry('managebots', 'Manage Bots', undefined, false),
  entry('account', 'Account', undefined, false),
  entry('support', 'Support', undefined, false),
  entry('settings', 'Settings', undefined, false),
];

function renderFrame(user: User) {
  useSessionStore.setState({ status: 'authenticated', user });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <MantineProvider theme={mantineTheme}>
      <QueryClientProvider client={client}>
        <Frame registry={registry} idleMinutes={0} setIdleMinutes={vi.fn()} />
      </QueryClientProvider>
    </MantineProvider>,
  );
}

const navLabels = () =>
  within(screen.getByRole('navigation', { name: 'Main' }))
    .getAllByRole('button')
    .map((button) => button.getAttribute('aria-label'));

describe('Frame', () => {
  it('starts collapsed on the chat view with one button per allowed view, and expands into sections', async () => {
    server.use(
      http.get(`${config.apiBase}/chatbot`, () =>
        HttpResponse.json({ data: { docs: [{ id: 'b1', name: 'One', appearance: '{"leadFormChecked":true}' }] } }),
      ),
    );
    const user = userEvent.setup();
    renderFrame({ type: 'ADMIN', adminPermissions: { billing: true }, email: 'priya@example.com', firstName: 'Priya' });
    expect(await screen.findByRole('heading', { name: 'Conversation view' })).toBeInTheDocument();
    await screen.findByRole('button', { name: 'Leads' });
    expect(navLabels()).toEqual([
      'palvinor — view your statistics',
      'Expand sidebar',
      'Dashboard',
      'Conversation',
      'Knowledge',
      'Chat logs',
      'Handoff',
      'Leads',
      'Tune bot',
      'Appearance',
      'Deploy',
      'ROI & Metrics',
      'Knowledge gaps',
      'Bot settings',
      'Phone line',
      'Plans & Billing',
      'PR, Account — priya@example.com',
    ]);
    expect(screen.getByRole('button', { name: 'Conversation' })).toHaveAttribute('aria-current', 'page');

    await user.click(screen.getByRole('button', { name: 'Expand sidebar' }));
    const groups = screen.getAllByRole('group').map((group) => [
      group.getAttribute('aria-label'),
      within(group)
        .getAllByRole('button')
        .map((button) => button.getAttribute('aria-label')),
    ]);
    expect(groups).toEqual([
      ['Main views', ['Dashboard', 'Conversation']],
      ['INTERACTIONS', ['Chat logs', 'Handoff', 'Leads']],
      ['KNOWLEDGE BASE', ['Knowledge']],
      ['BOT', ['Tune bot', 'Appearance', 'Deploy', 'ROI & Metrics', 'Knowledge gaps', 'Bot settings']],
      ['VOICE', ['Phone line']],
    ]);

    // The logo opens the bot list; a view's navigate callback opens another.
    await user.click(screen.getByRole('button', { name: 'palvinor — view your statistics' }));
    expect(await screen.findByRole('heading', { name: 'Manage Bots view' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'to knowledge' }));
    expect(await screen.findByRole('heading', { name: 'Knowledge view' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: /^Priya/ }));
    const menu = await screen.findByRole('menu');
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(['Account', 'Plans & Billing', 'Support', 'Settings', 'Log out']);
    await user.click(within(menu).getByRole('menuitem', { name: 'Plans & Billing' }));
    expect(await screen.findByRole('heading', { name: 'Plans & Billing view' })).toBeInTheDocument();
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  }, 20_000);

  it('brings back the view and bot this user had open, unless something was opened first', async () => {
    const place = JSON.stringify({ view: 'handoff', agentId: 'b2' });
    let listAnswered!: () => void;
    const listHeld = new Promise<void>((resolve) => (listAnswered = resolve));
    server.use(
      http.get(`${config.apiBase}/chatbot`, async () => {
        await listHeld;
        return HttpResponse.json({
          data: {
            docs: [
              { id: 'b1', name: 'One' },
              { id: 'b2', name: 'Two' },
            ],
          },
        });
      }),
    );
    const owner: User = { id: 'u1', type: 'BUSINESS_OWNER', email: 'o@example.com', firstName: 'Olivia' };

    window.localStorage.setItem('palvinor-last-place-u1', place);
    const first = renderFrame(owner);
    listAnswered();
    expect(await screen.findByRole('heading', { name: 'Handoff view' })).toBeInTheDocument();
    expect(useActiveBotStore.getState().agentId).toBe('b2');
    first.unmount();

    // A click (or a conversation link, which opens the chat view the same way) before the bot list is in wins.
    useActiveBotStore.getState().setAgent('b1');
    window.localStorage.setItem('palvinor-last-place-u1', place);
    let secondAnswered!: () => void;
    const secondHeld = new Promise<void>((resolve) => (secondAnswered = resolve));
    server.use(
      http.get(`${config.apiBase}/chatbot`, async () => {
        await secondHeld;
        return HttpResponse.json({
          data: {
            docs: [
              { id: 'b1', name: 'One' },
              { id: 'b2', name: 'Two' },
            ],
          },
        });
      }),
    );
    const user = userEvent.setup();
    renderFrame(owner);
    await user.click(await screen.findByRole('button', { name: 'Knowledge' }));
    secondAnswered();
    // Remembering starts only once bringing back is over for good, so from here nothing is restored.
    await waitFor(() => {
      expect(JSON.parse(window.localStorage.getItem('palvinor-last-place-u1') ?? '{}')).toEqual({
        view: 'knowledge',
        agentId: 'b1',
      });
    });
    expect(await screen.findByRole('heading', { name: 'Knowledge view' })).toBeInTheDocument();
    expect(useActiveBotStore.getState().agentId).toBe('b1');
  });

  it('keeps the current view in sight when the sidebar list is taller than the window', async () => {
    const shown: Element[] = [];
    const scroll = vi.spyOn(Element.prototype, 'scrollIntoView').mockImplementation(function (this: Element) {
      shown.push(this);
    });
    const user = userEvent.setup();
    renderFrame({ type: 'ADMIN', adminPermissions: { billing: true }, email: 'priya@example.com', firstName: 'Priya' });
    await screen.findByRole('heading', { name: 'Conversation view' });
    await user.click(screen.getByRole('button', { name: 'Plans & Billing' }));
    await screen.findByRole('heading', { name: 'Plans & Billing view' });
    expect(shown.at(-1)).toBe(screen.getByRole('button', { name: 'Plans & Billing' }));
    scroll.mockRestore();
  });

  it('gives a team member only the views their assignment allows and sends the logo to the account', async () => {
    server.use(
      http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [{ id: 'b1', name: 'One' }] } })),
      http.get(`${config.apiBase}/chatbot/assigned`, () =>
        HttpResponse.json({ data: { items: [{ id: 'b1', permissions: { tuneBot: { view: false } } }] } }),
      ),
    );
    const user = userEvent.setup();
    renderFrame({ type: 'TEAM_MEMBER', email: 'tom@example.com', firstName: 'Tom' });
    await screen.findByRole('button', { name: 'Chat logs' });
    expect(navLabels()).toEqual([
      'palvinor — view your statistics',
      'Expand sidebar',
      'Conversation',
      'Knowledge',
      'Chat logs',
      'Appearance',
      'TO, Account — tom@example.com',
    ]);
    await user.click(screen.getByRole('button', { name: 'TO, Account — tom@example.com' }));
    await user.click(screen.getByRole('button', { name: /^Tom/ }));
    const items = await within(await screen.findByRole('menu')).findAllByRole('menuitem');
    expect(items.map((item) => item.textContent)).toEqual(['Account', 'Support', 'Settings', 'Log out']);
    await user.click(screen.getByRole('button', { name: 'palvinor — view your statistics' }));
    expect(await screen.findByRole('heading', { name: 'Account view' })).toBeInTheDocument();
  });
  it('logs out from the account menu', async () => {
    server.use(http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [] } })));
    const signOut = vi.fn(() => Promise.resolve());
    const user = userEvent.setup();
    renderFrame({ type: 'BUSINESS_OWNER', email: 'o@example.com', firstName: 'Olivia' });
    useSessionStore.setState({ signOut });
    await user.click(screen.getByRole('button', { name: 'Expand sidebar' }));
    await user.click(screen.getByRole('button', { name: /^Olivia/ }));
    await user.click(await screen.findByRole('menuitem', { name: 'Log out' }));
    expect(signOut).toHaveBeenCalledOnce();
  });
});
