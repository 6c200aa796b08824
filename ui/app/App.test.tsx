import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { jwtExpiringIn } from '../test/jwt';
import { listenDuringTests, server } from '../test/server';
import { config } from '../core/config';
import { useThemeStore } from '../core/theme/themeStore';
import { App } from './App';

listenDuringTests();

it('shows a spinner, then signs in outside the desktop app, shows the title bar once signed in, and signs out again', async () => {
  const base = config.apiBase;
  server.use(
    http.post(`${base}/auth/login/email`, () => HttpResponse.json({ data: {} })),
    http.post(`${base}/auth/verify/email`, () =>
      HttpResponse.json({ data: { tokens: { accessToken: jwtExpiringIn(900), refreshToken: 'r' } } }),
    ),
    http.get(`${base}/auth/me`, () =>
      HttpResponse.json({
        data: { user: { type: 'BUSINESS_OWNER', firstName: 'Olivia', lastName: 'Owner', email: 'owner@example.com' } },
      }),
    ),
    http.get(`${base}/chatbot`, () => HttpResponse.json({ data: { docs: [] } })),
  );
  useThemeStore.setState({ theme: 'light' });
  const user = userEvent.setup();
  render(<App />);
  // Until the start-up check answers: the title bar over a spinner.
  expect(screen.getByRole('banner')).toBeInTheDocument();
  expect(screen.getByLabelText('Loading')).toBeInTheDocument();

  // Without a stored session the sign-in screen replaces the title bar.
  expect(await screen.findByRole('heading', { name: 'Welcome to AI Chatbot Hub' })).toBeInTheDocument();
  expect(screen.queryByRole('banner')).not.toBeInTheDocument();
  await user.type(screen.getByLabelText('Email address'), 'owner@example.com{Enter}');
  const [firstCodeBox] = await screen.findAllByLabelText('One-time code');
  if (!firstCodeBox) throw new Error('no code boxes');
  await user.type(firstCodeBox, '123456');

  expect(await screen.findByRole('navigation', { name: 'Main' })).toBeInTheDocument();
  expect(screen.getByRole('banner')).toBeInTheDocument();

  const root = document.documentElement;
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'light');
  await user.click(screen.getByTitle('Toggle theme'));
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'dark');
  expect(root.dataset.theme).toBe('dark');
  act(() => {
    useThemeStore.getState().setTheme('light');
  });
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'light');
  // Only the theme and the last open view are stored; the access token stays in memory.
  expect(Object.keys(window.localStorage).sort()).toEqual(['palvinor-last-place-owner@example.com', 'palvinor-theme']);
  expect(Object.keys(window.sessionStorage)).toEqual([]);

  await user.click(screen.getByRole('button', { name: 'Expand sidebar' }));
  await user.click(screen.getByRole('button', { name: /^Olivia Owner/ }));
  await user.click(await screen.findByRole('menuitem', { name: 'Log out' }));
  expect(await screen.findByRole('heading', { name: 'Welcome to AI Chatbot Hub' })).toBeInTheDocument();
}, 20_000);
