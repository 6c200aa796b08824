import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { ACME, apiUrl } from '../testFixtures';
import { DriveImportControl } from './DriveImportControl';

listenDuringTests();

afterEach(() => {
  vi.restoreAllMocks();
});

const SIGN_IN = 'http://127.0.0.1:5000/google-drive/consent?state=abc';

/** The link's state as the server holds it; tests flip it as the browser would. */
function serveDrive(initial: { connected: boolean; email?: string }) {
  const state = { ...initial, disconnects: 0 };
  server.use(
    http.get(apiUrl('/google-drive/status'), () =>
      HttpResponse.json(state.connected ? { connected: true, email: state.email } : { connected: false }),
    ),
    http.get(apiUrl('/google-drive/auth-url'), ({ request }) =>
      new URL(request.url).searchParams.get('chatbotId') === ACME.id
        ? HttpResponse.json({ url: SIGN_IN })
        : HttpResponse.json({ message: 'Chatbot not found', statusCode: 404 }, { status: 404 }),
    ),
    http.delete(apiUrl('/google-drive/disconnect'), () => {
      state.disconnects += 1;
      state.connected = false;
      return HttpResponse.json({ connected: false });
    }),
    http.get(apiUrl('/google-drive/files'), () => HttpResponse.json({ files: [] })),
  );
  return state;
}

/** The button, once the link's state has loaded (it stays off until then). */
async function connectButton() {
  const button = await screen.findByRole('button', { name: 'Connect Google Drive' });
  await waitFor(() => {
    expect(button).toBeEnabled();
  });
  return button;
}

function showControl(canAdd = true) {
  renderWithClient(<DriveImportControl chatbotId={ACME.id} canAdd={canAdd} onImported={vi.fn()} />);
  return userEvent.setup({ delay: null });
}

describe('drive import control', () => {
  it('opens the browser sign-in, waits for it and opens the dialog once the Drive is linked', async () => {
    const drive = serveDrive({ connected: false });
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const user = showControl();
    await user.click(await connectButton());

    expect(await screen.findByText('Finish Google sign-in in your browser…')).toBeInTheDocument();
    expect(open).toHaveBeenCalledWith(SIGN_IN, '_blank', 'noopener,noreferrer');
    drive.connected = true;
    drive.email = 'olivia@gmail.com';
    const dialog = await screen.findByRole('dialog', { name: 'Import from Google Drive' }, { timeout: 5000 });
    // The dialog fades in: visible once its opening transition has run.
    await waitFor(() => {
      expect(dialog).toBeVisible();
    });
    expect(screen.queryByText('Finish Google sign-in in your browser…')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Google Drive ▾' })).toBeInTheDocument();
  }, 10_000);

  it('leaves the wait on Cancel, and says when the sign-in cannot start', async () => {
    serveDrive({ connected: false });
    vi.spyOn(window, 'open').mockReturnValue(null);
    const user = showControl();
    await user.click(await connectButton());
    await user.click(await screen.findByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('button', { name: 'Connect Google Drive' })).toBeEnabled();

    server.use(http.get(apiUrl('/google-drive/auth-url'), () => HttpResponse.json({ url: 'javascript:alert(1)' })));
    await user.click(screen.getByRole('button', { name: 'Connect Google Drive' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not start Google sign-in');
    expect(screen.queryByText('Finish Google sign-in in your browser…')).not.toBeInTheDocument();
  });

  it('names the account and disconnects only after the question is answered', async () => {
    const drive = serveDrive({ connected: true, email: 'olivia@gmail.com' });
    const user = showControl();
    const menu = await screen.findByRole('button', { name: 'Google Drive ▾' });
    await user.click(menu);
    expect(await screen.findByRole('menuitem', { name: 'Connected as olivia@gmail.com' })).toBeDisabled();
    await user.click(await screen.findByRole('menuitem', { name: 'Disconnect' }));
    const question = await screen.findByRole('dialog', { name: 'Disconnect Google Drive' });
    expect(question).toHaveTextContent(
      'Are you sure you want to disconnect your Google Drive? You can reconnect at any time.',
    );
    expect(drive.disconnects).toBe(0);
    await user.click(screen.getByRole('button', { name: 'Disconnect' }));
    expect(await screen.findByRole('button', { name: 'Connect Google Drive' })).toBeInTheDocument();
    expect(drive.disconnects).toBe(1);
  });

  it('is only a label for someone who may not add knowledge', () => {
    showControl(false);
    expect(screen.getByText('Google Drive')).toBeInTheDocument();
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
  });
});
