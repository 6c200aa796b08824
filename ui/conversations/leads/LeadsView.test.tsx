import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { config } from '../../core/config';
import { useSessionStore } from '../../core/session/sessionStore';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import LeadsView from './LeadsView';

const exportTextFile = vi.hoisted(() => vi.fn<(name: string, text: string) => Promise<boolean>>());
vi.mock('../../core/files/exportFile', () => ({ exportTextFile }));

listenDuringTests();

const ACME = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme  Support', appearance: '{"leadFormChecked":true}' };
const NIMBUS = { id: '6650a1f0c2d4e8a1b3c5d702', name: 'Nimbus Sales' };

function lead(n: number, chatbot = 'acme') {
  return {
    id: `${chatbot}-${n}`,
    name: `${chatbot} lead ${n}`,
    email: `l${n}@example.com`,
    createdAt: '2026-01-01T10:00:00Z',
  };
}

/** Answers the list from a pool of 160 leads and records each query. */
function serveLeads(pools: Record<string, ReturnType<typeof lead>[]>) {
  const queries: URLSearchParams[] = [];
  server.use(
    http.get(`${config.apiBase}/chatbot`, () => HttpResponse.json({ data: { docs: [ACME, NIMBUS] } })),
    http.get(`${config.apiBase}/leads`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      queries.push(query);
      const pool = pools[query.get('chatbotId') ?? ''] ?? [];
      const limit = Number(query.get('limit'));
      return HttpResponse.json({
        data: {
          leads: pool.slice(0, limit),
          pagination: { totalDocs: pool.length, hasNextPage: pool.length > limit },
        },
      });
    }),
  );
  return queries;
}

beforeEach(() => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
  useActiveBotStore.getState().setAgent(ACME.id);
  exportTextFile.mockReset();
});

afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
});

const acmePool = Array.from({ length: 160 }, (_, i) => lead(i + 1));

it('asks again from page 1 with 50 more each time "Load more" is pressed', async () => {
  const queries = serveLeads({ [ACME.id]: acmePool });
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  expect(await screen.findByText('160 leads')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Load more' }));
  await waitFor(() => {
    expect(screen.getAllByRole('row')).toHaveLength(101);
  });
  await user.click(screen.getByRole('button', { name: 'Load more' }));
  await waitFor(() => {
    expect(screen.getAllByRole('row')).toHaveLength(151);
  });
  expect(queries.map((query) => [query.get('page'), query.get('limit')])).toEqual([
    ['1', '50'],
    ['1', '100'],
    ['1', '150'],
  ]);
  // The default range is the last 30 days.
  expect(queries[0]?.get('startDate')).toMatch(/Z$/);
}, 30_000);

it('keeps the rows and says so when "Load more" fails, then tries again', async () => {
  serveLeads({ [ACME.id]: acmePool });
  let failNext = true;
  server.use(
    http.get(`${config.apiBase}/leads`, ({ request }) => {
      if (new URL(request.url).searchParams.get('limit') !== '100' || !failNext) return undefined;
      failNext = false;
      return HttpResponse.json({ message: 'Gateway timeout' }, { status: 504 });
    }),
  );
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await screen.findByText('160 leads');
  await user.click(screen.getByRole('button', { name: 'Load more' }));
  expect(await screen.findByText('Couldn’t load more.')).toBeInTheDocument();
  expect(screen.getAllByRole('row')).toHaveLength(51);
  await user.click(screen.getByRole('button', { name: 'Try again' }));
  await waitFor(() => {
    expect(screen.getAllByRole('row')).toHaveLength(101);
  });
  expect(screen.queryByText('Couldn’t load more.')).not.toBeInTheDocument();
}, 30_000);

it('sends nothing under "Custom" until a start date is set, and shows an empty table', async () => {
  const queries = serveLeads({ [ACME.id]: acmePool });
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await screen.findByText('160 leads');
  await user.click(screen.getByRole('radio', { name: 'Custom' }));
  await waitFor(() => {
    expect(screen.getAllByRole('row')).toHaveLength(1);
  });
  expect(screen.queryByText(/No leads/)).not.toBeInTheDocument();
  expect(queries).toHaveLength(1);
}, 30_000);

it('exports one lead from its menu under the bot’s name and says so in the plural', async () => {
  const queries = serveLeads({ [ACME.id]: acmePool.slice(0, 3) });
  server.use(
    http.get(`${config.apiBase}/leads`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      queries.push(query);
      if (query.get('isDownload') === 'true') return new HttpResponse('Name\r\nacme lead 2\r\n');
      return HttpResponse.json({ data: { leads: acmePool.slice(0, 3), pagination: { totalDocs: 3 } } });
    }),
  );
  exportTextFile.mockResolvedValue(true);
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  const row = (await screen.findByText('acme lead 2')).closest('tr') as HTMLElement;
  await user.click(within(row).getByRole('button', { name: 'Lead actions' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Export CSV' }));
  expect(await screen.findByText('Exported 1 leads')).toBeInTheDocument();
  expect(exportTextFile).toHaveBeenCalledWith('Acme-Support-leads.csv', 'Name\r\nacme lead 2\r\n');
  const download = queries.find((query) => query.get('isDownload') === 'true');
  expect(download?.getAll('exportIds')).toEqual(['acme-2']);
  expect(download?.get('isSelectAll')).toBe('false');
  expect(download?.get('limit')).toBe('1000');
}, 30_000);

it('deletes the checked leads with the applied search after asking', async () => {
  const queries = serveLeads({ [ACME.id]: acmePool.slice(0, 3) });
  let body: unknown = null;
  server.use(
    http.delete(`${config.apiBase}/leads`, async ({ request }) => {
      body = await request.json();
      return HttpResponse.json({ data: {} });
    }),
  );
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await user.type(await screen.findByLabelText('Search leads'), '  acme ');
  // The search applies once typing pauses, trimmed.
  await waitFor(() => {
    expect(queries.at(-1)?.get('search')).toBe('acme');
  });
  await user.click(await screen.findByRole('checkbox', { name: 'Select acme lead 1' }));
  await user.click(screen.getByRole('checkbox', { name: 'Select acme lead 3' }));
  expect(screen.getByText('2 leads selected')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: '🗑 Delete' }));
  expect(await screen.findByText('Delete 2 leads? This cannot be undone.')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: 'Delete' }));
  expect(await screen.findByText('Leads deleted')).toBeInTheDocument();
  expect(body).toEqual({
    chatbotId: ACME.id,
    leadIds: ['acme-1', 'acme-3'],
    excludeIds: [],
    isSelectAll: false,
    search: 'acme',
  });
  expect(screen.queryByText(/selected/)).not.toBeInTheDocument();
}, 30_000);

it('never shows another bot’s leads or checks after switching', async () => {
  serveLeads({ [ACME.id]: acmePool.slice(0, 2), [NIMBUS.id]: [lead(1, 'nimbus')] });
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('checkbox', { name: 'Select acme lead 1' }));
  act(() => {
    useActiveBotStore.getState().setAgent(NIMBUS.id);
  });
  expect(screen.queryByText('acme lead 1')).not.toBeInTheDocument();
  expect(await screen.findByText('nimbus lead 1')).toBeInTheDocument();
  expect(screen.queryByText(/selected/)).not.toBeInTheDocument();
}, 30_000);

it('tells when a lead went to the account owner for want of recipients', async () => {
  serveLeads({ [ACME.id]: acmePool.slice(0, 1) });
  server.use(
    http.post(`${config.apiBase}/leads/send-to-emails`, () =>
      HttpResponse.json({ data: { usedFallbackToOwner: true, sentCount: 1 } }),
    ),
  );
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByText('acme lead 1'));
  await user.click(await screen.findByRole('button', { name: 'Send email' }));
  expect(await screen.findByText('Sent to your account email (no recipients configured)')).toBeInTheDocument();
  expect(screen.getByRole('button', { name: 'Sent ✓' })).toBeInTheDocument();
}, 30_000);

it('reports a refused export instead of saving the error as the file', async () => {
  serveLeads({ [ACME.id]: acmePool.slice(0, 2) });
  server.use(
    http.get(`${config.apiBase}/leads`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      if (query.get('isDownload') === 'true') return HttpResponse.text('Bad Gateway', { status: 502 });
      return HttpResponse.json({ data: { leads: acmePool.slice(0, 2), pagination: { totalDocs: 2 } } });
    }),
  );
  renderWithClient(<LeadsView />);
  const user = userEvent.setup({ delay: null });
  await screen.findByText('acme lead 1');
  await user.click(screen.getByRole('button', { name: '⬇ Export all' }));
  expect(await screen.findByText('Export failed (502)')).toBeInTheDocument();
  expect(exportTextFile).not.toHaveBeenCalled();
}, 30_000);
