import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it, vi } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { ACME, apiUrl, NIMBUS, signInOwnerWithBots } from '../testFixtures';
import DashboardView from './DashboardView';

listenDuringTests();
signInOwnerWithBots();

const frameProps = { label: 'Dashboard', idleMinutes: 0, setIdleMinutes: () => undefined };

/** Answers the analytics request and records what each asked for. */
function serveAnalytics(answer: (period: string) => unknown) {
  const asked: unknown[] = [];
  server.use(
    http.post(apiUrl('/chatbot/analytics'), async ({ request }) => {
      const body = (await request.json()) as { period: string };
      asked.push(body);
      return HttpResponse.json({ data: answer(body.period) });
    }),
  );
  return asked;
}

it('shows the first bot’s figures for today beside its chat, and another period on request', async () => {
  server.use(
    http.get(apiUrl('/user/feature-usage/status'), () =>
      HttpResponse.json({
        data: { featureUsage: [{ featureName: 'messageCredit', limit: 2000, isUnlimited: false }] },
      }),
    ),
  );
  const asked = serveAnalytics((period) => ({
    totalActiveUsers: { count: 1234, isIncrease: false, percentageChange: -12.5 },
    messagesUsed: { used: 40, total: 0, isIncrease: true, percentageChange: 5 },
    trainingCharacters: { current: 182400, total: -1, isIncrease: true, percentageChange: 0 },
    activityChart:
      period === 'today'
        ? [
            { period: '9:00', messages: 1 },
            { period: '14:00', messages: 10 },
          ]
        : [{ period: 'Mon', messages: 0 }],
  }));
  const navigate = vi.fn();
  renderWithClient(
    <DashboardView {...frameProps} navigate={navigate} chatPanel={(chatbot) => <p>{`Chat with ${chatbot.name}`}</p>} />,
  );
  const user = userEvent.setup({ delay: null });

  const users = await screen.findByRole('region', { name: 'TOTAL ACTIVE USERS' });
  expect(await within(users).findByText('1,234')).toBeInTheDocument();
  expect(within(users).getByText('-12.5%')).toHaveClass('pv-an-badge-down');
  const time = screen.getByRole('region', { name: 'TOTAL TIME USED' });
  expect(within(time).getByText('0h 0m')).toBeInTheDocument();
  expect(time.querySelector('.pv-an-badge')).toBeNull();
  expect(within(screen.getByRole('region', { name: 'MESSAGES USED' })).getByText('/ 2,000')).toBeInTheDocument();
  expect(
    within(screen.getByRole('region', { name: 'TRAININGS (CHARACTERS)' })).getByText('/ Unlimited'),
  ).toBeInTheDocument();
  expect(screen.getByRole('img', { name: '09:00 am · 1 message' })).not.toHaveClass('pv-an-bar-busy');
  expect(screen.getByRole('img', { name: '02:00 pm · 10 messages' })).toHaveClass('pv-an-bar-busy');
  expect(screen.getByText('Chat with Acme Support')).toBeInTheDocument();
  expect(asked).toEqual([{ chatbotId: ACME.id, period: 'today' }]);

  await user.click(screen.getByRole('button', { name: new RegExp(`^${ACME.name}`) }));
  await user.click(await screen.findByRole('menuitem', { name: NIMBUS.name }));
  expect(await screen.findByText('Chat with Nimbus Sales')).toBeInTheDocument();
  expect(asked).toContainEqual({ chatbotId: NIMBUS.id, period: 'today' });
  await waitFor(() => {
    expect(screen.queryByRole('menu')).toBeNull();
  });

  await user.click(screen.getByRole('button', { name: 'View chat logs' }));
  expect(navigate).toHaveBeenCalledWith('history');
}, 30_000);

it('asks for another period when one is chosen', async () => {
  const asked = serveAnalytics((period) => ({
    activityChart: period === 'today' ? [{ period: '9:00', messages: 1 }] : [{ period: 'Mon', messages: 0 }],
  }));
  renderWithClient(<DashboardView {...frameProps} navigate={vi.fn()} />);
  const user = userEvent.setup({ delay: null });
  await screen.findByRole('img', { name: '09:00 am · 1 message' });

  await user.click(screen.getByRole('button', { name: 'Date range: Today' }));
  await user.click(await screen.findByRole('menuitem', { name: 'This Week' }));
  expect(await screen.findByText('No activity in this period yet')).toBeInTheDocument();
  expect(asked).toContainEqual({ chatbotId: ACME.id, period: 'this_week' });
});

it('leaves the cards at zero without badges when the figures fail', async () => {
  server.use(http.post(apiUrl('/chatbot/analytics'), () => HttpResponse.json({ message: 'Down' }, { status: 503 })));
  renderWithClient(<DashboardView {...frameProps} navigate={vi.fn()} />);
  expect(await screen.findByText('No activity in this period yet', {}, { timeout: 5000 })).toBeInTheDocument();
  expect(screen.getAllByText('0')).toHaveLength(3);
  expect(document.querySelector('.pv-an-badge')).toBeNull();
});

it('welcomes an owner without bots and asks for no figures', async () => {
  server.use(http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [] } })));
  const asked = serveAnalytics(() => ({}));
  renderWithClient(<DashboardView {...frameProps} navigate={vi.fn()} />);
  expect(
    await screen.findByText('Welcome, Olivia — create an agent from the chat sidebar to see its statistics here.'),
  ).toBeInTheDocument();
  expect(screen.queryByText('Dashboard')).toBeNull();
  expect(asked).toEqual([]);
});
