import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { jwtExpiringIn } from '../../test/jwt';
import { renderWithKit } from '../../test/renderWithKit';
import { listenDuringTests, server } from '../../test/server';
import { config } from '../config';
import { useSessionStore } from '../session/sessionStore';
import { SignInScreen } from './SignInScreen';

// Outside the shell: the screen talks to the backend directly.
const base = config.apiBase;
const owner = { type: 'BUSINESS_OWNER', firstName: 'Olivia', lastName: 'Owner', email: 'owner@example.com' };

listenDuringTests();

let codeRequests: string[];
beforeEach(() => {
  codeRequests = [];
  useSessionStore.setState({ status: 'guest', user: null });
  server.use(
    http.post(`${base}/auth/login/email`, async ({ request }) => {
      codeRequests.push(((await request.json()) as { email: string }).email);
      return HttpResponse.json({ data: {}, message: 'Code sent' });
    }),
  );
});

async function submitEmail(user: ReturnType<typeof userEvent.setup>, email: string) {
  const field = screen.getByLabelText('Email address');
  expect(field).toHaveFocus();
  await user.type(field, `${email}{Enter}`);
}

/** Each second's timer is armed by the render that follows the previous one. */
function seconds(count: number) {
  for (let i = 0; i < count; i += 1) {
    act(() => {
      vi.advanceTimersByTime(1000);
    });
  }
}

const codeBoxes = () => screen.getAllByLabelText('One-time code');
/** Typing into the first box moves on through the others. */
function firstCodeBox(): HTMLElement {
  const [first] = codeBoxes();
  if (!first) throw new Error('no code boxes');
  return first;
}

describe('e-mail step', () => {
  it.each([
    ['owner@example', false],
    ['owner@example.com', true],
  ])('%s is sent: %s', async (email, sent) => {
    const user = userEvent.setup();
    renderWithKit(<SignInScreen />);
    await submitEmail(user, email);
    if (sent) {
      expect(await screen.findByText('Enter the code')).toBeInTheDocument();
      expect(screen.getByText(email).tagName).toBe('B');
      expect(codeRequests).toEqual([email]);
    } else {
      expect(screen.getByRole('alert')).toHaveTextContent('Enter a valid email address');
      expect(codeRequests).toEqual([]);
    }
  });

  it('shows the backend refusal and stays on the step', async () => {
    server.use(
      http.post(`${base}/auth/login/email`, () =>
        HttpResponse.json({ message: 'Too many code requests' }, { status: 429 }),
      ),
    );
    const user = userEvent.setup();
    renderWithKit(<SignInScreen />);
    await submitEmail(user, 'owner@example.com');
    expect(await screen.findByRole('alert')).toHaveTextContent('Too many code requests');
    expect(screen.getByLabelText('Email address')).toHaveValue('owner@example.com');
    // No Google sign-in outside the desktop app.
    expect(screen.queryByText('Continue with Google')).not.toBeInTheDocument();
  });
});

describe('code step', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('counts down 30 s before a resend, which shows the info line and starts again', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    renderWithKit(<SignInScreen />);
    await submitEmail(user, 'owner@example.com');
    expect(await screen.findByText('Resend in 30s')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Resend code' })).not.toBeInTheDocument();
    seconds(29);
    expect(screen.getByText('Resend in 1s')).toBeInTheDocument();
    seconds(1);
    await user.click(screen.getByRole('button', { name: 'Resend code' }));
    expect(await screen.findByRole('status')).toHaveTextContent('A new code is on its way to owner@example.com.');
    expect(screen.getByText('Resend in 30s')).toBeInTheDocument();
    expect(codeRequests).toHaveLength(2);
  });

  it('verifies on the sixth digit, shows the reason of a refusal, clears the code, then signs in', async () => {
    let accept = false;
    server.use(
      http.post(`${base}/auth/verify/email`, () =>
        accept
          ? HttpResponse.json({ data: { tokens: { accessToken: jwtExpiringIn(900), refreshToken: 'r' } } })
          : HttpResponse.json({ message: 'Invalid verification code', statusCode: 400 }, { status: 400 }),
      ),
      http.get(`${base}/auth/me`, () => HttpResponse.json({ data: { user: owner } })),
    );
    const user = userEvent.setup();
    renderWithKit(<SignInScreen />);
    await submitEmail(user, 'owner@example.com');
    await screen.findByText('Enter the code');
    const verify = screen.getByRole('button', { name: 'Verify and sign in' });
    expect(verify).toBeDisabled();

    await user.type(firstCodeBox(), '123450');
    expect(await screen.findByRole('alert')).toHaveTextContent('Invalid verification code');
    for (const box of codeBoxes()) expect(box).toHaveValue('');

    accept = true;
    await user.type(firstCodeBox(), '123456');
    await waitFor(() => {
      expect(useSessionStore.getState()).toMatchObject({ status: 'authenticated', user: owner });
    });
  });

  it('goes back to the e-mail step with the address kept', async () => {
    const user = userEvent.setup();
    renderWithKit(<SignInScreen />);
    await submitEmail(user, 'owner@example.com');
    await user.click(await screen.findByRole('button', { name: 'Use a different email' }));
    expect(screen.getByLabelText('Email address')).toHaveValue('owner@example.com');
  });
});
