import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { analyticsKeys } from '../api';
import { ACME, apiUrl, signInOwnerWithBots } from '../testFixtures';
import RoiView from './RoiView';

listenDuringTests();
signInOwnerWithBots();

it('reports a period’s savings, sharing the dashboard’s answer for its active users', async () => {
  const asked: string[] = [];
  server.use(
    http.get(apiUrl(`/roi/bot/${ACME.id}/metrics`), ({ request }) => {
      asked.push(`metrics ${new URL(request.url).searchParams.get('period') ?? ''}`);
      return HttpResponse.json({
        data: {
          metrics: {
            currency: 'EUR',
            moneySaved: { value: 1250.4, isIncrease: false, percentageChange: 8 },
            hoursSaved: { value: 41.6, isIncrease: true, percentageChange: 3 },
            totalConversations: 1520,
            avgConversationDuration: 245,
            automationRate: { value: 94.5 },
            totalMessages: 6100,
          },
        },
      });
    }),
    http.get(apiUrl(`/roi/bot/${ACME.id}/trends`), ({ request }) => {
      const period = new URL(request.url).searchParams.get('period') ?? '';
      asked.push(`trends ${period}`);
      if (period === 'LAST_7_DAYS') return HttpResponse.json({ message: 'Down' }, { status: 503 });
      return HttpResponse.json({
        data: {
          trends: {
            dataPoints: [
              { label: 'Dec 1', moneySaved: 20, hoursSaved: 0.5, conversations: 4 },
              { label: 'Dec 2', moneySaved: 0, hoursSaved: 0, conversations: 0 },
            ],
          },
        },
      });
    }),
  );
  server.use(
    http.post(apiUrl('/chatbot/analytics'), async ({ request }) => {
      const { period } = (await request.json()) as { period: string };
      asked.push(`analytics ${period}`);
      return HttpResponse.json({ data: { totalActiveUsers: { count: period === 'this_week' ? 4321 : 7 } } });
    }),
  );
  const { client } = renderWithClient(<RoiView />);
  const user = userEvent.setup({ delay: null });

  const savings = await screen.findByRole('region', { name: 'ESTIMATED SAVINGS' });
  expect(await within(savings).findByText('€1,250')).toBeInTheDocument();
  expect(within(savings).getByText('-8%')).toHaveClass('pv-an-badge-up');
  expect(within(screen.getByRole('region', { name: 'HOURS SAVED' })).getByText('42h')).toBeInTheDocument();
  expect(within(screen.getByRole('region', { name: 'AVG. HANDLE TIME' })).getByText('4m 5s')).toBeInTheDocument();
  expect(within(screen.getByRole('region', { name: 'DEFLECTION RATE' })).getByText('94.5%')).toBeInTheDocument();
  expect(within(screen.getByRole('region', { name: 'ACTIVE USERS' })).getByText('7')).toBeInTheDocument();
  expect(screen.getByText('(daily)')).toBeInTheDocument();
  expect(screen.getByRole('img', { name: 'Dec 1 · €20' })).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Hours' }));
  expect(screen.getByRole('img', { name: 'Dec 1 · 0.5h' })).toBeInTheDocument();

  await user.click(screen.getByRole('button', { name: /This Month/ }));
  await user.click(await screen.findByRole('menuitem', { name: 'Last 7 Days' }));
  expect(await screen.findByText('Could not load trend data')).toBeInTheDocument();
  expect(within(screen.getByRole('region', { name: 'ACTIVE USERS' })).getByText('4,321')).toBeInTheDocument();
  expect([...asked].sort()).toEqual([
    'analytics this_month',
    'analytics this_week',
    'metrics LAST_7_DAYS',
    'metrics THIS_MONTH',
    'trends LAST_7_DAYS',
    'trends THIS_MONTH',
  ]);
  // Under the dashboard's own key, so either view finds the other's answer.
  expect(client.getQueryData(analyticsKeys.botAnalytics(ACME.id, 'this_week'))).toEqual({
    totalActiveUsers: { count: 4321 },
  });
}, 30_000);

it('shows dashes while the metrics are missing and asks for an agent when there is none', async () => {
  server.use(
    http.get(apiUrl(`/roi/bot/${ACME.id}/metrics`), () => HttpResponse.json({ message: 'Down' }, { status: 503 })),
    http.get(apiUrl(`/roi/bot/${ACME.id}/trends`), () => HttpResponse.json({ data: { trends: { dataPoints: [] } } })),
    http.post(apiUrl('/chatbot/analytics'), () => HttpResponse.json({ message: 'Down' }, { status: 503 })),
  );
  const view = renderWithClient(<RoiView />);
  expect(await screen.findByText('No data available for this period')).toBeInTheDocument();
  expect(await screen.findAllByText('—')).toHaveLength(7);
  view.unmount();

  server.use(http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [] } })));
  renderWithClient(<RoiView />);
  expect(await screen.findByText('Create an agent from the chat sidebar first.')).toBeInTheDocument();
});
