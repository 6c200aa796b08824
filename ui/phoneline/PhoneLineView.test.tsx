import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, type MockInstance, onTestFinished, vi } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import type { Chatbot } from '../core/chatbots/chatbot';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { installNativeCommands } from '../test/nativeCommands';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import PhoneLineView from './PhoneLineView';
import type { VoiceLineOverview } from './types';

listenDuringTests();

const BOT: Chatbot = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
const url = (path: string) => `${config.apiBase}${path}`;

const LINE: VoiceLineOverview = {
  subscription: {
    id: 'line-1',
    status: 'ACTIVE',
    includedMinutes: 750,
    recordingEnabled: true,
    allowOverage: false,
    voiceName: 'marin',
    appointmentAddressMode: 'optional',
    appointmentTimezone: 'America/New_York',
  },
  periodTotals: { totalCalls: 3 },
  balance: { usedMinutes: 12 },
  numbers: [{ e164: '+14155550101', locality: 'San Francisco', region: 'CA', id: 'n-1' }],
};

interface Sent {
  method: string;
  path: string;
  body: unknown;
}

/** The backend with one bot whose overview answers `overview` (a status for a failure); records every change. */
function serve(overview: VoiceLineOverview | number) {
  const sent: Sent[] = [];
  const record = async (request: Request) => {
    const text = await request.text();
    sent.push({
      method: request.method,
      path: new URL(request.url).pathname,
      body: text === '' ? undefined : (JSON.parse(text) as unknown),
    });
  };
  server.use(
    http.get(url('/chatbot'), () => HttpResponse.json({ data: { docs: [BOT] } })),
    http.get(url(`/voice-line/overview/${BOT.id}`), () =>
      typeof overview === 'number'
        ? HttpResponse.json({ message: 'Voice line not found', statusCode: overview }, { status: overview })
        : HttpResponse.json({ data: overview }),
    ),
    http.patch(url('/voice-line/settings/:id'), async ({ request }) => {
      await record(request);
      return HttpResponse.json({ data: {} });
    }),
    http.post(url('/voice-line/numbers/search'), async ({ request }) => {
      await record(request);
      return HttpResponse.json({ data: [{ e164: '+14155550102', locality: 'San Francisco', region: 'CA' }] });
    }),
    http.post(url('/voice-line/checkout'), async ({ request }) => {
      await record(request);
      return HttpResponse.json({ data: { sessionId: 'cs_1', checkoutUrl: 'http://127.0.0.1:5000/checkout/cs_1' } });
    }),
    http.post(url('/voice-line/verify-checkout'), async ({ request }) => {
      await record(request);
      return HttpResponse.json({ data: { provisioned: true } });
    }),
  );
  return sent;
}

function renderView(inShell = false) {
  renderWithClient(<PhoneLineView inShell={inShell} />);
  return userEvent.setup({ delay: null });
}

/** Where pages open outside the app. */
let browserTab: MockInstance<typeof window.open>;

beforeEach(() => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
  useActiveBotStore.getState().setAgent(BOT.id);
  browserTab = vi.spyOn(window, 'open').mockReturnValue(null);
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
  vi.restoreAllMocks();
});

describe('without a line', () => {
  it('a 404 offers the three tiers', async () => {
    serve(404);
    renderView();
    expect(await screen.findAllByRole('button', { name: /Get started/ })).toHaveLength(3);
    expect(screen.queryByText('Could not load the voice line.')).not.toBeInTheDocument();
  });

  it('another failure offers no tiers', async () => {
    serve(500);
    renderView();
    expect(await screen.findByText('Could not load the voice line.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Get started/ })).not.toBeInTheDocument();
  });

  it('an answer without a subscription shows only the heading and the status line', async () => {
    serve({ numbers: [] });
    renderView();
    expect(await screen.findByRole('heading', { name: 'Phone line' })).toBeInTheDocument();
    await waitFor(() => {
      expect(screen.queryByLabelText('Loading the voice line')).not.toBeInTheDocument();
    });
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
    expect(screen.getByRole('status')).toBeInTheDocument();
  });
});

describe('subscribing', () => {
  it('inside the app, returns to the loopback listener and verifies by itself on a successful return', async () => {
    const sent = serve(404);
    const host = installNativeCommands({ start_billing_return_listener: () => 4321 });
    const user = renderView(true);
    await user.click(await screen.findByRole('button', { name: 'Get started with Growth' }));
    await screen.findByText('I’ve completed checkout');
    expect(sent[0]?.body).toEqual({
      tier: 'growth',
      chatbotId: BOT.id,
      successUrl: 'http://127.0.0.1:4321/return?status=success',
      cancelUrl: 'http://127.0.0.1:4321/return?status=canceled',
    });

    host.emit('billing:return', 'canceled');
    host.emit('billing:return', 'portal');
    // Only the success that follows verifies: one request in all.

    host.emit('billing:return', 'success');
    expect(await screen.findByText('Voice line provisioned 🎉')).toBeInTheDocument();
    expect(sent.filter((request) => request.path.endsWith('verify-checkout'))).toEqual([
      { method: 'POST', path: '/voice-line/verify-checkout', body: { sessionId: 'cs_1' } },
    ]);
  });

  it('outside the app, returns to the web site and verifies only on the button', async () => {
    const sent = serve(404);
    server.use(
      http.post(url('/voice-line/verify-checkout'), () => HttpResponse.json({ data: { provisioned: false } })),
    );
    const user = renderView(false);
    await user.click(await screen.findByRole('button', { name: 'Get started with Starter' }));
    expect(browserTab).toHaveBeenCalledWith('http://127.0.0.1:5000/checkout/cs_1', '_blank', 'noopener,noreferrer');
    expect(sent[0]?.body).toMatchObject({
      successUrl: `${config.website}/bot/${BOT.id}/voice?checkout=success`,
      cancelUrl: `${config.website}/bot/${BOT.id}/voice?checkout=cancel`,
    });
    await user.click(await screen.findByRole('button', { name: 'I’ve completed checkout' }));
    expect(
      await screen.findByText('Payment not confirmed yet — finish checkout in the browser, then try again.'),
    ).toBeInTheDocument();
    // Still remembered: the button stays for another try.
    expect(screen.getByRole('button', { name: 'I’ve completed checkout' })).toBeInTheDocument();
  });

  it('a checkout page that is no web address is not opened', async () => {
    serve(404);
    server.use(
      http.post(url('/voice-line/checkout'), () =>
        HttpResponse.json({ data: { sessionId: 'cs_2', checkoutUrl: 'javascript:alert(1)' } }),
      ),
    );
    const user = renderView();
    await user.click(await screen.findByRole('button', { name: 'Get started with Scale' }));
    expect(await screen.findByText('Could not open the checkout page.')).toBeInTheDocument();
    expect(browserTab).not.toHaveBeenCalled();
  });
});

describe('with a line', () => {
  it('shows the tiles', async () => {
    serve(LINE);
    renderView();
    const minutes = await screen.findByText('Minutes used');
    expect(minutes.parentElement).toHaveTextContent('12 / 750');
    expect(screen.getByText('Calls this period').parentElement).toHaveTextContent('3');
  });

  it('sends each change at once, one field per request', async () => {
    const sent = serve(LINE);
    const user = renderView();
    await user.click(await screen.findByRole('switch', { name: 'Record calls' }));
    await user.selectOptions(screen.getByRole('combobox', { name: 'Voice' }), 'ash');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Appointment addresses' }), 'required');
    await waitFor(() => {
      expect(sent).toHaveLength(3);
    });
    expect(sent.map((request) => request.body)).toEqual([
      { recordingEnabled: false },
      { voiceName: 'ash' },
      { appointmentAddressMode: 'required' },
    ]);
    expect(new Set(sent.map((request) => `${request.method} ${request.path}`))).toEqual(
      new Set(['PATCH /voice-line/settings/line-1']),
    );
  });

  it('sends the time zone on leaving the field only when it changed, an empty one as null', async () => {
    const sent = serve(LINE);
    const user = renderView();
    const zone = await screen.findByRole('textbox', { name: 'Appointment timezone' });
    await user.type(zone, ' ');
    await user.tab();
    expect(sent).toHaveLength(0);
    await user.clear(zone);
    await user.tab();
    await waitFor(() => {
      expect(sent.map((request) => request.body)).toEqual([{ appointmentTimezone: null }]);
    });
  });

  it('a failed change says why on the status line', async () => {
    serve(LINE);
    server.use(
      http.patch(url('/voice-line/settings/:id'), () =>
        HttpResponse.json({ message: 'voiceName must be one of the line’s voices' }, { status: 400 }),
      ),
    );
    const user = renderView();
    await user.selectOptions(await screen.findByRole('combobox', { name: 'Voice' }), 'echo');
    expect(await screen.findByRole('status')).toHaveTextContent('voiceName must be one of the line’s voices');
  });

  it('keeps only digits of the area code and searches without one when it is empty', async () => {
    const sent = serve(LINE);
    const user = renderView();
    await user.click(await screen.findByRole('button', { name: '＋ Buy a number' }));
    const dialog = await screen.findByRole('dialog', { name: 'Buy a phone number' });
    expect(within(dialog).getByText('Search to see available numbers.')).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Search' }));
    await within(dialog).findByText('+14155550102');
    const field = within(dialog).getByRole('textbox', { name: 'Area code (US, optional)' });
    await user.type(field, '4a1b55');
    expect(field).toHaveValue('415');
    await user.click(within(dialog).getByRole('button', { name: 'Search' }));
    await waitFor(() => {
      expect(sent.map((request) => request.body)).toEqual([
        { countryCode: 'US' },
        { countryCode: 'US', areaCode: '415' },
      ]);
    });
  });
});

describe('voice preview', () => {
  it('fetches each voice once while the view is open and frees the samples on close', async () => {
    serve(LINE);
    let fetched = 0;
    server.use(
      http.get(url('/voice-line/voice-preview'), ({ request }) => {
        fetched++;
        expect(new URL(request.url).searchParams.get('voice')).toBe('marin');
        return new HttpResponse(new Uint8Array([82, 73, 70, 70]), { headers: { 'Content-Type': 'audio/wav' } });
      }),
    );
    const play = vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
    const pause = vi.spyOn(HTMLMediaElement.prototype, 'pause').mockReturnValue(undefined);
    // jsdom has no object URLs; put stand-ins in their place for this test only.
    const created = vi.fn(() => 'blob:sample-1');
    const revoked = vi.fn();
    Object.assign(URL, { createObjectURL: created, revokeObjectURL: revoked });
    onTestFinished(() => {
      Reflect.deleteProperty(URL, 'createObjectURL');
      Reflect.deleteProperty(URL, 'revokeObjectURL');
    });
    const user = userEvent.setup({ delay: null });
    const view = renderWithClient(<PhoneLineView />);
    const button = await screen.findByRole('button', { name: 'Preview selected voice' });
    await user.click(button);
    await waitFor(() => {
      expect(play).toHaveBeenCalledTimes(1);
    });
    await user.click(button);
    await waitFor(() => {
      expect(play).toHaveBeenCalledTimes(2);
    });
    expect(fetched).toBe(1);
    view.unmount();
    expect(pause).toHaveBeenCalled();
    expect(revoked).toHaveBeenCalledWith('blob:sample-1');
  });

  it('a refused sample names its status', async () => {
    serve(LINE);
    server.use(http.get(url('/voice-line/voice-preview'), () => new HttpResponse(null, { status: 503 })));
    const user = renderView();
    await user.click(await screen.findByRole('button', { name: 'Preview selected voice' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Preview failed (503)');
  });
});
