import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import type { Chatbot } from '../core/chatbots/chatbot';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import BotSettingsView from './BotSettingsView';

listenDuringTests();

const url = (path: string) => `${config.apiBase}${path}`;
const ACME: Chatbot = {
  id: '6650a1f0c2d4e8a1b3c5d701',
  name: 'Acme Support',
  isPublic: true,
  isActive: true,
  authorizedEmails: ['Old@example.com', 'kept@example.com'],
  whitelistEnabled: false,
  updatedAt: '2026-01-01T00:00:00.000Z',
};
const NIMBUS: Chatbot = { id: '6650a1f0c2d4e8a1b3c5d702', name: 'Nimbus Sales' };
const bot = `/chatbot/${ACME.id}`;

/** Every change the view sends, as "METHOD path body", in order. */
function recordChanges(refuse: Record<string, string> = {}) {
  const sent: string[] = [];
  const record =
    (method: string) =>
    async ({ request }: { request: Request }) => {
      const path = new URL(request.url).pathname;
      const text = await request.text();
      const line = `${method} ${path} ${text}`;
      sent.push(line);
      const refusal = Object.entries(refuse).find(([piece]) => line.includes(piece));
      if (refusal) return HttpResponse.json({ message: refusal[1], statusCode: 400 }, { status: 400 });
      return HttpResponse.json({ data: {} });
    };
  server.use(
    http.patch(url('/chatbot/*'), record('PATCH')),
    http.post(url('/chatbot/*'), record('POST')),
    http.delete(url('/chatbot/*'), record('DELETE')),
  );
  return sent;
}

beforeEach(() => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
  useActiveBotStore.getState().setAgent(ACME.id);
  server.use(
    http.get(url('/chatbot'), () => HttpResponse.json({ data: { docs: [ACME, NIMBUS] } })),
    http.get(url(bot), () => HttpResponse.json({ data: { chatbot: ACME } })),
  );
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
});

async function openSection(name: RegExp) {
  const user = userEvent.setup();
  renderWithClient(<BotSettingsView />);
  expect(await screen.findByDisplayValue('Acme Support')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name }));
  return user;
}

describe('access', () => {
  const collaborators = 'Ana@example.com , ana@EXAMPLE.com, kept@example.com,  bo@example.com';

  it('saves visibility, then each new address, each dropped one and the whitelist switch', async () => {
    const sent = recordChanges();
    const user = await openSection(/^Access/);
    await user.click(screen.getByRole('radio', { name: /^Private/ }));
    const field = screen.getByRole('textbox', { name: 'Collaborator whitelist' });
    await user.clear(field);
    await user.paste(collaborators);
    await user.click(screen.getByRole('button', { name: 'Save access' }));

    expect(await screen.findByText('SAVED')).toBeInTheDocument();
    expect(sent).toEqual([
      `PATCH ${bot}/name {"name":"Acme Support","isPublic":false}`,
      `POST ${bot}/whitelist/add {"email":"ana@example.com"}`,
      `POST ${bot}/whitelist/add {"email":"bo@example.com"}`,
      `DELETE ${bot}/whitelist/remove {"email":"old@example.com"}`,
      `PATCH ${bot}/whitelist/toggle {"enabled":true}`,
    ]);
  });

  it('stops where a step fails, shows why and keeps what was typed', async () => {
    const sent = recordChanges({ 'bo@example.com': 'email must be an email' });
    const user = await openSection(/^Access/);
    await user.click(screen.getByRole('radio', { name: /^Private/ }));
    const field = screen.getByRole('textbox', { name: 'Collaborator whitelist' });
    await user.clear(field);
    await user.paste(collaborators);
    await user.click(screen.getByRole('button', { name: 'Save access' }));

    expect(await screen.findByRole('alert')).toHaveTextContent('email must be an email');
    expect(sent.map((line) => line.split(' ').slice(0, 2).join(' '))).toEqual([
      `PATCH ${bot}/name`,
      `POST ${bot}/whitelist/add`,
      `POST ${bot}/whitelist/add`,
    ]);
    expect(field).toHaveValue(collaborators);
    expect(screen.queryByText('SAVED')).not.toBeInTheDocument();
  });
});

describe('security', () => {
  it('sends an empty domain list switched off with the rate limit and its default rate', async () => {
    const sent = recordChanges();
    const user = await openSection(/^Security/);
    await user.click(screen.getByRole('switch', { name: 'Rate limiting' }));
    await user.click(screen.getByRole('button', { name: 'Save security' }));
    await waitFor(() => {
      expect(sent).toEqual([
        `PATCH ${bot}/domain {"domains":[],"domainActive":false,"rateLimit":{"enabled":true,"rateLimitMessages":30,"rateLimitWindowMinutes":60}}`,
      ]);
    });
  });
});

describe('danger zone', () => {
  it('deletes only once the exact name is typed, then lets the next bot become current', async () => {
    const sent = recordChanges();
    const user = await openSection(/^Danger zone/);
    await user.click(screen.getByRole('button', { name: 'Delete agent…' }));
    const field = await screen.findByRole('textbox', { name: 'Type the agent name to confirm' });
    const confirm = screen.getByRole('button', { name: 'Permanently delete' });
    await user.type(field, 'acme support');
    expect(confirm).toBeDisabled();
    await user.clear(field);
    await user.type(field, ' Acme Support ');
    expect(confirm).toBeEnabled();
    await user.click(confirm);

    await waitFor(() => {
      expect(useActiveBotStore.getState().agentId).toBeNull();
    });
    expect(sent).toEqual([`DELETE ${bot} {"typedChatbotName":"Acme Support"}`]);
  });
});
