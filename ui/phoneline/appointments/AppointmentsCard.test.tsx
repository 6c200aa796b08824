import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { config } from '../../core/config';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { AppointmentsCard } from './AppointmentsCard';

const exportTextFile = vi.hoisted(() => vi.fn<(name: string, text: string) => Promise<boolean>>());
vi.mock('../../core/files/exportFile', () => ({ exportTextFile }));

listenDuringTests();

const BOT = 'bot-1';
const base = `${config.apiBase}/voice-line/appointments`;

const appointment = (n: number) => ({
  id: `appt-${n}`,
  customerName: `Customer ${n}`,
  customerPhone: '+14155550123',
  scheduledAt: '2026-03-04T15:07:00.000Z',
  durationMinutes: 30,
  serviceType: 'AC repair',
  customerAddress: '12 elm st',
  addressVerified: false,
  status: n === 1 ? 'confirmed' : 'booked',
  notes: 'Gate code 4411',
});

/** 73 appointments under "all", none under the other views; records the queries and updates. */
function serveAppointments({ enabled = true } = {}) {
  const queries: string[] = [];
  const updates: unknown[] = [];
  const pool = Array.from({ length: 73 }, (_, i) => appointment(i + 1));
  server.use(
    http.get(`${base}/${BOT}`, ({ request }) => {
      const query = new URL(request.url).searchParams;
      queries.push(`${query.get('view')}:${query.get('skip')}`);
      const list = query.get('view') === 'all' ? pool : [];
      const skip = Number(query.get('skip'));
      return HttpResponse.json({
        data: { appointments: list.slice(skip, skip + Number(query.get('take'))), total: list.length, enabled },
      });
    }),
    http.patch(`${base}/:id`, async ({ request }) => {
      updates.push(await request.json());
      return HttpResponse.json({ data: {} });
    }),
  );
  return { queries, updates };
}

const props = { chatbotId: BOT, recentCalls: undefined, reportStatus: () => undefined };

beforeEach(() => {
  exportTextFile.mockReset();
});

// Each flow renders pages of rows and dialogs: slow on a busy machine, so a roomier limit.
describe('appointments card', { timeout: 20_000 }, () => {
  it('opens on upcoming, and pages a view that a tab switch starts at its first page', async () => {
    const { queries } = serveAppointments();
    renderWithClient(<AppointmentsCard {...props} />);
    const user = userEvent.setup({ delay: null });
    expect(await screen.findByText('No upcoming appointments.')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Export CSV' })).toBeDisabled();

    await user.click(screen.getByRole('tab', { name: 'All' }));
    expect(await screen.findByText('1–25 of 73')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Older →' }));
    await user.click(await screen.findByRole('button', { name: 'Older →' }));
    expect(await screen.findByText('51–73 of 73')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Older →' })).toBeDisabled();
    expect(screen.getByText('Customer 73')).toBeVisible();

    await user.click(screen.getByRole('tab', { name: 'Today' }));
    expect(await screen.findByText('No today appointments.')).toBeVisible();
    await user.click(screen.getByRole('tab', { name: 'All' }));
    expect(await screen.findByText('1–25 of 73')).toBeVisible();
    expect(queries).toEqual(['upcoming:0', 'all:0', 'all:25', 'all:50', 'today:0', 'all:0']);
  });

  it('saves only the field that changed, then refreshes the list', async () => {
    const { queries, updates } = serveAppointments();
    renderWithClient(<AppointmentsCard {...props} />);
    const user = userEvent.setup({ delay: null });
    await user.click(await screen.findByRole('tab', { name: 'All' }));
    const row = (await screen.findByText('Customer 1')).closest('li') as HTMLElement;
    expect(within(row).getByText('CONFIRMED')).toBeVisible();
    expect(within(row).getByText('unverified')).toBeVisible();
    await user.click(within(row).getByRole('button', { name: 'Edit appointment with Customer 1' }));

    const dialog = await screen.findByRole('dialog', { name: 'Edit appointment' });
    const save = within(dialog).getByRole('button', { name: 'Save changes' });
    expect(save).toBeDisabled();
    await user.clear(within(dialog).getByLabelText('Notes'));
    await user.click(save);

    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    expect(updates).toEqual([{ notes: null }]);
    await waitFor(() => {
      expect(queries.filter((query) => query === 'all:0')).toHaveLength(2);
    });
  });

  it('keeps the dialog and shows a refused save, and says when booking is off', async () => {
    serveAppointments({ enabled: false });
    server.use(
      http.patch(`${base}/:id`, () =>
        HttpResponse.json({ message: ['durationMinutes must not be less than 5'], statusCode: 400 }, { status: 400 }),
      ),
    );
    renderWithClient(<AppointmentsCard {...props} />);
    const user = userEvent.setup({ delay: null });
    expect(
      await screen.findByText(
        'Appointment booking is off for this bot — enable it in the voice-line settings (address mode) to let callers book.',
      ),
    ).toBeVisible();
    await user.click(screen.getByRole('tab', { name: 'All' }));
    await user.click(await screen.findByRole('button', { name: 'Edit appointment with Customer 2' }));
    const dialog = await screen.findByRole('dialog', { name: 'Edit appointment' });
    await user.type(within(dialog).getByLabelText('Service type'), ' plus');
    await user.click(within(dialog).getByRole('button', { name: 'Save changes' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('durationMinutes must not be less than 5');
    expect(within(dialog).getByLabelText('Service type')).toHaveValue('AC repair plus');
  });

  it('saves the server’s CSV of the view unchanged, and shows an export refusal with its status', async () => {
    serveAppointments();
    const csv = 'Scheduled at,Customer name\r\n2026-03-04T15:07:00.000Z,"\'=1+2"\r\n';
    server.use(
      http.get(`${base}/${BOT}/export.csv`, () => new HttpResponse(csv, { headers: { 'Content-Type': 'text/csv' } })),
    );
    exportTextFile.mockResolvedValue(true);
    renderWithClient(<AppointmentsCard {...props} />);
    const user = userEvent.setup({ delay: null });
    await user.click(await screen.findByRole('tab', { name: 'All' }));
    await screen.findByText('Customer 1');
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    await waitFor(() => {
      expect(exportTextFile).toHaveBeenCalledWith(
        expect.stringMatching(/^voice-appointments-all-\d{4}-\d{2}-\d{2}\.csv$/),
        csv,
      );
    });

    server.use(http.get(`${base}/${BOT}/export.csv`, () => new HttpResponse('nope', { status: 502 })));
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Export failed (502)');
  });
});
