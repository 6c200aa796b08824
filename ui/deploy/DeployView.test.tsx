import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import type { Chatbot } from '../core/chatbots/chatbot';
import { config } from '../core/config';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import DeployView from './DeployView';

const exported = vi.hoisted(() => ({ calls: [] as unknown[][] }));
vi.mock('../core/files/exportFile', () => ({
  exportTypedFile: (...args: unknown[]) => {
    exported.calls.push(args);
    return Promise.resolve();
  },
}));

listenDuringTests();

const BOT: Chatbot = {
  id: '6650a1f0c2d4e8a1b3c5d701',
  name: 'Acme Support',
  isPublic: true,
  rateLimit: { enabled: true, messages: 30, windowMinutes: 60 },
  domainActive: true,
  domains: ['acme.com', 'shop.acme.com'],
};
const url = (path: string) => `${config.apiBase}${path}`;

/** The backend with one bot; records every change sent. */
function serve(bot: Chatbot, whitelist = false) {
  const sent: { path: string; body: unknown }[] = [];
  let whitelistReads = 0;
  server.use(
    http.get(url('/chatbot'), () => HttpResponse.json({ data: { docs: [bot] } })),
    http.get(url(`/chatbot/${bot.id}`), () => HttpResponse.json({ data: { chatbot: bot } })),
    http.get(url(`/chatbot/${bot.id}/whitelist`), () => {
      whitelistReads++;
      return HttpResponse.json({ data: { enabled: whitelist } });
    }),
    http.patch(url(`/chatbot/${bot.id}/:what`), async ({ request, params }) => {
      sent.push({ path: String(params.what), body: await request.json() });
      return HttpResponse.json({ data: {} });
    }),
    http.patch(url(`/chatbot/${bot.id}/whitelist/toggle`), async ({ request }) => {
      sent.push({ path: 'whitelist/toggle', body: await request.json() });
      return HttpResponse.json({ data: {} });
    }),
  );
  return { sent, whitelistReads: () => whitelistReads };
}

function signIn(user: object = { type: 'BUSINESS_OWNER', email: 'owner@example.com' }) {
  useSessionStore.setState({ status: 'authenticated', user });
}

const navigate = vi.fn<FrameViewProps['navigate']>();
function renderView() {
  renderWithClient(<DeployView navigate={navigate} label="Deploy" idleMinutes={0} setIdleMinutes={() => undefined} />);
  return userEvent.setup({ delay: null });
}

beforeEach(() => {
  signIn();
  useActiveBotStore.getState().setAgent(BOT.id);
  exported.calls.length = 0;
  navigate.mockReset();
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
  vi.restoreAllMocks();
});

describe('snippets and copying', () => {
  it.each([
    {
      tab: /Website widget/,
      box: 'Widget snippet',
      text: `<script defer src="${config.siteBase}/api/embed" data-bot-id="${BOT.id}"></script>`,
    },
    {
      tab: /Embedded chat box/,
      box: 'Iframe snippet',
      text: `<iframe src="${config.siteBase}/embed/${BOT.id}" width="400" height="620" style="border:none;border-radius:12px"></iframe>`,
    },
  ])('copies the $box exactly as shown', async ({ tab, box, text }) => {
    serve(BOT);
    const user = renderView();
    const writeText = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue();
    await user.click(await screen.findByRole('tab', { name: tab }));
    expect(screen.getByLabelText(box)).toHaveTextContent(text);
    await user.click(screen.getByRole('button', { name: 'Copy' }));
    expect(writeText).toHaveBeenCalledWith(text);
    expect(await screen.findByRole('button', { name: '✓ Copied' })).toBeInTheDocument();
  });

  it('offers the text in a prompt when the clipboard refuses', async () => {
    serve(BOT);
    const user = renderView();
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('denied'));
    const prompt = vi.spyOn(window, 'prompt').mockReturnValue(null);
    await user.click(await screen.findByRole('button', { name: 'Copy' }));
    await waitFor(() => {
      expect(prompt).toHaveBeenCalledWith('Copy manually:', `${config.siteBase}/embed/${BOT.id}`);
    });
    expect(screen.getByRole('button', { name: 'Copy' })).toBeInTheDocument();
  });
});

describe('share link and QR code', () => {
  it('draws the code of the share link and saves it as SVG', async () => {
    serve(BOT);
    const user = renderView();
    const link = `${config.siteBase}/embed/${BOT.id}`;
    expect(await screen.findByRole('img', { name: `QR code for ${link}` })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '↓ Download QR' }));
    expect(exported.calls).toHaveLength(1);
    const [name, contents, type] = exported.calls[0] ?? [];
    expect([name, type]).toEqual([`palvinor-qr-${BOT.id}.svg`, 'image/svg+xml;charset=utf-8']);
    expect(String(contents)).toMatch(/^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  });

  it('disables the download when the link is too long for a code', async () => {
    serve({ ...BOT, id: 'b'.repeat(200) });
    useActiveBotStore.getState().setAgent('b'.repeat(200));
    renderView();
    expect(await screen.findByRole('button', { name: '↓ Download QR' })).toBeDisabled();
    expect(screen.queryByRole('img', { name: /QR code for/ })).not.toBeInTheDocument();
  });

  it('tells about a private bot and links to its settings, still showing the snippets', async () => {
    serve({ ...BOT, isPublic: false });
    const user = renderView();
    await user.click(await screen.findByRole('button', { name: 'Update visibility in Settings' }));
    expect(screen.getByRole('note')).toHaveTextContent(
      'This agent is not public. Only the owner and collaborators can access it.',
    );
    expect(navigate).toHaveBeenCalledWith('botsettings');
    await user.click(screen.getByRole('tab', { name: /Website widget/ }));
    expect(screen.getByLabelText('Widget snippet')).toHaveTextContent('data-bot-id');
  });
});

describe('security switches', () => {
  async function openSecurity(bot: Chatbot = BOT, whitelist = false) {
    const backend = serve(bot, whitelist);
    const user = renderView();
    await user.click(await screen.findByRole('tab', { name: /Security/ }));
    return { ...backend, user };
  }

  it.each([
    { name: 'Rate limiting', bot: BOT, body: { rateLimit: { enabled: false } } },
    {
      name: 'Rate limiting',
      bot: { ...BOT, rateLimit: { enabled: false } },
      body: { rateLimit: { enabled: true, rateLimitMessages: 30, rateLimitWindowMinutes: 60 } },
    },
    { name: 'Domain allowlist', bot: BOT, body: { domainActive: false } },
  ])('$name sends only its own member: $body', async ({ name, bot, body }) => {
    const { sent, user } = await openSecurity(bot);
    const toggle = await screen.findByRole('switch', { name });
    await waitFor(() => {
      expect(toggle).toBeEnabled();
    });
    await user.click(toggle);
    await waitFor(() => {
      expect(sent).toEqual([{ path: 'domain', body }]);
    });
  });

  it('switches visitor login and reads the whitelist state again', async () => {
    const { sent, user, whitelistReads } = await openSecurity();
    const toggle = await screen.findByRole('switch', { name: 'Require visitor login' });
    await waitFor(() => {
      expect(whitelistReads()).toBe(1);
    });
    expect(toggle).not.toBeChecked();
    await user.click(toggle);
    await waitFor(() => {
      expect(whitelistReads()).toBe(2);
    });
    expect(sent).toEqual([{ path: 'whitelist/toggle', body: { enabled: true } }]);
  });

  it('sends the typed domains once committed, and nothing for a field left unedited', async () => {
    const { sent, user } = await openSecurity();
    const field = await screen.findByRole('textbox', { name: 'Allowed domains' });
    await waitFor(() => {
      expect(field).toHaveValue('acme.com, shop.acme.com');
    });
    await user.click(field);
    await user.tab();
    expect(sent).toEqual([]);
    await user.clear(field);
    await user.type(field, 'a.com b.com,,C.com{Enter}');
    await waitFor(() => {
      expect(sent).toEqual([{ path: 'domain', body: { domains: ['a.com', 'b.com', 'C.com'] } }]);
    });
  });

  it('is view-only without the right to edit the appearance', async () => {
    signIn({ type: 'ADMIN', email: 'admin@example.com', adminPermissions: { configuration: false } });
    await openSecurity();
    expect(screen.getByText(/change deployment or security settings/)).toBeInTheDocument();
    const panel = screen.getByRole('tabpanel');
    for (const toggle of within(panel).getAllByRole('switch')) expect(toggle).toBeDisabled();
    expect(within(panel).getByRole('textbox', { name: 'Allowed domains' })).toBeDisabled();
  });
});
