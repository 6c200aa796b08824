import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import SupportView from './SupportView';

listenDuringTests();

const message = () => screen.getByRole('textbox', { name: 'Message' });

describe('SupportView', () => {
  beforeEach(() => {
    useSessionStore.setState({ status: 'authenticated', user: { name: '', email: '' } });
  });
  afterEach(() => {
    useSessionStore.setState({ status: 'loading', user: null });
  });

  it('lists every problem and sends nothing', async () => {
    let sent = 0;
    server.use(
      http.post(`${config.apiBase}/contact-us`, () => {
        sent += 1;
        return HttpResponse.json({ data: {} }, { status: 201 });
      }),
    );
    const user = userEvent.setup();
    renderWithClient(<SupportView />);
    await user.click(screen.getByRole('button', { name: 'Send Message' }));
    const alert = screen.getByRole('alert');
    expect([...alert.querySelectorAll('li')].map((item) => item.textContent)).toEqual([
      'Name is required.',
      'Enter a valid email address.',
      'Message must be at least 10 characters.',
    ]);
    expect(sent).toBe(0);
  });

  it('sends, thanks, and clears only the message; a failure keeps what was typed', async () => {
    const bodies: unknown[] = [];
    let fail = true;
    server.use(
      http.post(`${config.apiBase}/contact-us`, async ({ request }) => {
        bodies.push(await request.json());
        return fail
          ? HttpResponse.json({ message: 'Support is closed today', statusCode: 503 }, { status: 503 })
          : HttpResponse.json({ data: { id: 'x' } }, { status: 201 });
      }),
    );
    const user = userEvent.setup();
    renderWithClient(<SupportView />);
    await user.type(screen.getByRole('textbox', { name: 'Name' }), 'Olivia');
    await user.type(screen.getByRole('textbox', { name: 'Email' }), 'o@example.com');
    await user.type(message(), 'Our widget is blank.');

    await user.click(screen.getByRole('button', { name: 'Send Message' }));
    await screen.findByText('Support is closed today');
    expect(message()).toHaveValue('Our widget is blank.');

    fail = false;
    await user.click(screen.getByRole('button', { name: 'Send Message' }));
    await screen.findByText('✅ Thanks, we received your message and will get back to you within 24 hours.');
    expect(message()).toHaveValue('');
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveValue('Olivia');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    await waitFor(() => {
      expect(bodies.at(-1)).toEqual({
        name: 'Olivia',
        email: 'o@example.com',
        message: 'Our widget is blank.',
        type: 'SUPPORT',
      });
    });
  });
});
