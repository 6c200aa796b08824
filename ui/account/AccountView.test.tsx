import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { config } from '../core/config';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { useSessionStore } from '../core/session/sessionStore';
import type { User } from '../core/session/user';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import AccountView from './AccountView';

listenDuringTests();

const at = (path: string) => `${config.apiBase}${path}`;
const SECRET = 'pvk_s3cr3tS3cr3tS3cr3t';
const owner: User = { type: 'BUSINESS_OWNER', firstName: 'Olivia', lastName: 'Owner', email: 'owner@example.com' };

const props: FrameViewProps = { navigate: vi.fn(), label: 'Account', idleMinutes: 0, setIdleMinutes: vi.fn() };

function signedInAs(user: User) {
  const onLoggedIn = vi.fn(() => Promise.resolve());
  const signOut = vi.fn(() => Promise.resolve());
  useSessionStore.setState({ status: 'authenticated', user, onLoggedIn, signOut });
  return { onLoggedIn, signOut };
}

/** The owner's calls that every render makes; a test adds the ones it is about. */
function ownerBackground(keys: unknown[] = []) {
  server.use(
    http.get(at('/user/feature-usage/status'), () =>
      HttpResponse.json({
        data: {
          featureUsage: [
            { featureName: 'teamSeats', used: 3, limit: 5, isUnlimited: false },
            { featureName: 'messageCredit', used: 950, limit: 1000, isUnlimited: false },
          ],
        },
      }),
    ),
    http.get(at('/api-keys'), () => HttpResponse.json({ data: { docs: keys } })),
    http.get(at('/chatbot'), () => HttpResponse.json({ data: { docs: [{ id: 'b1', name: 'Acme Support' }] } })),
  );
}

const codeBox = () => screen.getByRole('textbox', { name: '6-digit verification code' });

describe('AccountView', () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });
  afterEach(() => {
    useSessionStore.setState({ status: 'loading', user: null });
  });

  it('confirms an e-mail change only with the code, keeping the dialog open after a wrong one', async () => {
    const { onLoggedIn } = signedInAs(owner);
    ownerBackground();
    const started: unknown[] = [];
    const updates: unknown[] = [];
    server.use(
      http.post(at('/user/initiate-email-change'), async ({ request }) => {
        started.push(await request.json());
        return HttpResponse.json({ data: {} });
      }),
      http.patch(at('/user/update-profile'), async ({ request }) => {
        const body = (await request.json()) as { otp?: string };
        updates.push(body);
        return body.otp === '246810'
          ? HttpResponse.json({ data: {} })
          : HttpResponse.json({ message: 'Invalid verification code', statusCode: 400 }, { status: 400 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    renderWithClient(<AccountView {...props} />);
    await user.click(screen.getByRole('button', { name: 'Edit' }));
    const email = screen.getByRole('textbox', { name: /^Email/ });
    await user.clear(email);
    await user.type(email, ' Olivia@New.example ');
    await user.click(screen.getByRole('button', { name: 'Save changes' }));

    const dialog = await screen.findByRole('dialog', { name: "Verify it's you" });
    expect(dialog).toHaveTextContent(
      'We sent a 6-digit code to olivia@new.example. Enter it to confirm your new email.',
    );
    expect(started).toEqual([{ email: 'olivia@new.example' }]);

    await user.type(codeBox(), '12a3');
    expect(codeBox()).toHaveValue('123');
    await user.click(within(dialog).getByRole('button', { name: 'Verify & save' }));
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Enter the 6-digit code.');
    expect(updates).toEqual([]);

    await user.type(codeBox(), '456');
    await user.click(within(dialog).getByRole('button', { name: 'Verify & save' }));
    await waitFor(() => {
      expect(within(dialog).getByRole('alert')).toHaveTextContent('Invalid verification code');
    });
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(onLoggedIn).not.toHaveBeenCalled();

    await user.clear(codeBox());
    await user.type(codeBox(), '246810');
    await user.click(within(dialog).getByRole('button', { name: 'Verify & save' }));
    await waitFor(() => {
      expect(onLoggedIn).toHaveBeenCalledTimes(1);
    });
    expect(updates.at(-1)).toEqual({ name: 'Olivia Owner', email: 'olivia@new.example', otp: '246810' });
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    expect(screen.getByRole('button', { name: 'Edit' })).toBeInTheDocument();
  }, 20_000);

  it('shows a new key’s secret once and keeps it nowhere after the dialog closes', async () => {
    signedInAs(owner);
    ownerBackground();
    const created: unknown[] = [];
    server.use(
      http.post(at('/api-keys'), async ({ request }) => {
        created.push(await request.json());
        return HttpResponse.json(
          { data: { id: 'k1', name: 'CI pipeline', keyPrefix: SECRET.slice(0, 12), key: SECRET } },
          { status: 201 },
        );
      }),
    );
    const user = userEvent.setup({ delay: null });
    const { client } = renderWithClient(<AccountView {...props} />);
    await screen.findByText('No API keys yet.');
    await user.type(screen.getByRole('textbox', { name: 'Name' }), '  CI pipeline ');
    await user.click(screen.getByRole('button', { name: 'Generate key' }));

    const dialog = await screen.findByRole('dialog', { name: 'API key created' });
    expect(within(dialog).getByLabelText('New API key')).toHaveTextContent(SECRET);
    expect(created).toEqual([{ name: 'CI pipeline' }]);
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveValue('');

    await user.click(within(dialog).getByRole('button', { name: 'Done' }));
    await waitFor(() => {
      expect(screen.queryByText(SECRET)).not.toBeInTheDocument();
    });
    const cached = JSON.stringify([
      client
        .getQueryCache()
        .getAll()
        .map((query) => query.state),
      client
        .getMutationCache()
        .getAll()
        .map((mutation) => mutation.state),
    ]);
    expect(cached).not.toContain(SECRET);
    const stored = [localStorage, sessionStorage].flatMap((storage) =>
      Object.keys(storage).map((key) => storage.getItem(key)),
    );
    expect(stored.join('\n')).not.toContain(SECRET);
  }, 20_000);

  it('asks before deleting a key, naming it', async () => {
    signedInAs(owner);
    ownerBackground([{ id: 'k1', keyPrefix: 'pvk_AbCdEfGh', createdAt: '2026-01-05T10:00:00.000Z' }]);
    const deleted: string[] = [];
    server.use(
      http.delete(at('/api-keys/:id'), ({ params }) => {
        deleted.push(String(params.id));
        return HttpResponse.json({ message: 'Key is in use', statusCode: 409 }, { status: 409 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    renderWithClient(<AccountView {...props} />);
    expect(await screen.findByText('Unnamed key')).toBeInTheDocument();
    expect(screen.getByText('pvk_AbCdEfGh…')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Delete Unnamed key' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete API key?' });
    expect(dialog).toHaveTextContent('Integrations using pvk_AbCdEfGh will stop working immediately.');
    await user.click(within(dialog).getByRole('button', { name: 'Delete key' }));
    await waitFor(() => {
      expect(screen.getByRole('alert')).toHaveTextContent('Key is in use');
    });
    expect(deleted).toEqual(['k1']);
  });

  it('shows a team member the profile and the deletion card only, asking nothing else', () => {
    // Any request for usage, keys or bots is an unhandled request, which fails the test.
    signedInAs({ type: 'TEAM_MEMBER', name: 'Tom Fischer', email: 'member@example.com' });
    renderWithClient(<AccountView {...props} />);
    expect(screen.getByRole('heading', { name: 'Profile' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Delete account' })).toBeInTheDocument();
    for (const name of ['Manage Users', 'View plans & billing', 'Generate key']) {
      expect(screen.queryByRole('button', { name })).not.toBeInTheDocument();
    }
  });

  it('shows the allowances to an owner and sends the buttons through the frame', async () => {
    signedInAs(owner);
    ownerBackground();
    const navigate = vi.fn();
    const user = userEvent.setup({ delay: null });
    renderWithClient(<AccountView {...props} navigate={navigate} />);
    const messages = await screen.findByRole('region', { name: 'Messages allocated' });
    expect(messages).toHaveTextContent('950 / 1,000');
    expect(within(messages).getByRole('progressbar')).toHaveAttribute('aria-valuenow', '95');
    expect(screen.queryByRole('region', { name: 'Total bots' })).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Manage Users' }));
    await user.click(screen.getByRole('button', { name: 'View plans & billing' }));
    expect(navigate.mock.calls).toEqual([['team'], ['billing']]);
  });

  it('deletes the account after the e-mailed code, then signs out', async () => {
    const { signOut } = signedInAs({ type: 'TEAM_MEMBER', firstName: 'Tom', lastName: 'Fischer', email: 'm@e.co' });
    const confirmations: unknown[] = [];
    server.use(
      http.post(at('/user/delete-otp'), () => HttpResponse.json({ data: {} })),
      http.post(at('/user/verify-delete-otp'), async ({ request }) => {
        const body = (await request.json()) as { otp: string };
        confirmations.push(body);
        return body.otp === '246810'
          ? HttpResponse.json({ data: {} })
          : HttpResponse.json({ message: 'Invalid verification code', statusCode: 400 }, { status: 400 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    renderWithClient(<AccountView {...props} />);
    await user.click(screen.getByRole('button', { name: 'Delete my account' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete account' });
    const send = within(dialog).getByRole('button', { name: 'Send verification code' });
    expect(send).toBeDisabled();
    await user.type(within(dialog).getByRole('textbox', { name: 'Deletion reason' }), '  Too busy  ');
    await user.click(send);
    await user.type(await within(dialog).findByRole('textbox', { name: '6-digit verification code' }), '111111');
    await user.click(within(dialog).getByRole('button', { name: 'Delete account' }));
    await waitFor(() => {
      expect(within(dialog).getByRole('alert')).toHaveTextContent('Invalid verification code');
    });
    expect(signOut).not.toHaveBeenCalled();
    await user.clear(codeBox());
    await user.type(codeBox(), '246810');
    await user.click(within(dialog).getByRole('button', { name: 'Delete account' }));
    await waitFor(() => {
      expect(signOut).toHaveBeenCalledTimes(1);
    });
    expect(confirmations.at(-1)).toEqual({ otp: '246810', reason: 'Too busy' });
  }, 20_000);
});
