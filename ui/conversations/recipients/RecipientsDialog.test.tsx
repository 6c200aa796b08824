import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it, vi } from 'vitest';
import { config } from '../../core/config';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { RecipientsDialog } from './RecipientsDialog';

listenDuringTests();

const BOT = '6650a1f0c2d4e8a1b3c5d701';

function storedRecipients(emails: { id: string; email: string }[]) {
  server.use(
    http.get(`${config.apiBase}/email-storage/by-type/LEAD/${BOT}`, () => HttpResponse.json({ data: { emails } })),
  );
}

function renderDialog(onClose = vi.fn()) {
  renderWithClient(
    <RecipientsDialog opened onClose={onClose} type="LEAD" chatbotId={BOT} description="New-lead alerts go here." />,
  );
  return onClose;
}

it('lists typed addresses in lower case, once, and refuses what is not an address', async () => {
  storedRecipients([]);
  renderDialog();
  const user = userEvent.setup({ delay: null });
  const input = await screen.findByLabelText('Email address');

  await user.type(input, 'Sales@Example.COM {Enter}');
  expect(screen.getByText('sales@example.com')).toBeInTheDocument();
  expect(input).toHaveValue('');

  await user.type(input, 'sales@example.com');
  await user.click(screen.getByRole('button', { name: 'Add' }));
  expect(screen.getAllByRole('listitem')).toHaveLength(1);

  for (const bad of ['no-at-sign.com', 'name@nodot']) {
    await user.clear(input);
    await user.type(input, `${bad}{Enter}`);
    expect(screen.getByRole('alert')).toHaveTextContent(`"${bad}" is not a valid email address`);
  }
  expect(screen.getAllByRole('listitem')).toHaveLength(1);
}, 20_000);

it('removes the dropped addresses before storing the whole list, then closes', async () => {
  storedRecipients([
    { id: 'r1', email: 'keep@example.com' },
    { id: 'r2', email: 'drop@example.com' },
  ]);
  const calls: string[] = [];
  server.use(
    http.delete(`${config.apiBase}/email-storage`, async ({ request }) => {
      calls.push(`delete ${JSON.stringify(await request.json())}`);
      return HttpResponse.json({ data: {} });
    }),
    http.post(`${config.apiBase}/email-storage/bulk`, async ({ request }) => {
      calls.push(`store ${JSON.stringify(await request.json())}`);
      return HttpResponse.json({ data: {} }, { status: 201 });
    }),
  );
  const onClose = renderDialog();
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: 'Remove drop@example.com' }));
  await user.type(screen.getByLabelText('Email address'), 'new@example.com{Enter}');
  await user.click(screen.getByRole('button', { name: 'Save recipients' }));

  await waitFor(() => {
    expect(onClose).toHaveBeenCalled();
  });
  expect(calls).toEqual([
    'delete {"ids":["r2"]}',
    `store {"emails":["keep@example.com","new@example.com"],"type":"LEAD","chatbotId":"${BOT}"}`,
  ]);
}, 20_000);

it('stores nothing and deletes everything when the last address goes, and shows a failure', async () => {
  storedRecipients([{ id: 'r1', email: 'only@example.com' }]);
  const store = vi.fn();
  server.use(
    http.delete(`${config.apiBase}/email-storage`, () =>
      HttpResponse.json({ message: ['ids must be an array'] }, { status: 400 }),
    ),
    http.post(`${config.apiBase}/email-storage/bulk`, () => {
      store();
      return HttpResponse.json({ data: {} });
    }),
  );
  const onClose = renderDialog();
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: 'Remove only@example.com' }));
  await user.click(screen.getByRole('button', { name: 'Save recipients' }));
  expect(await screen.findByText('ids must be an array')).toBeInTheDocument();
  expect(store).not.toHaveBeenCalled();
  expect(onClose).not.toHaveBeenCalled();
}, 20_000);
