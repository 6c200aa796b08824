import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { delay, http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { config } from '../../core/config';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import type { VoiceCall } from '../voiceCall';
import { RecentCallsCard } from './RecentCallsCard';

const exportTextFile = vi.hoisted(() => vi.fn<(name: string, text: string) => Promise<boolean>>());
vi.mock('../../core/files/exportFile', () => ({ exportTextFile }));

listenDuringTests();

const BOT = 'bot-1';
const callsUrl = `${config.apiBase}/voice-line/calls/${BOT}`;

const CALL: VoiceCall = {
  id: 'call-1',
  fromE164: '+14155550123',
  toE164: '+14155550100',
  startedAt: '2026-03-04T15:07:00.000Z',
  durationSec: 187,
  endReason: 'caller_hung_up',
  transcript: {
    entries: [
      { role: 'assistant', text: 'Thanks for calling.' },
      { speaker: 'Caller', text: 'Hi!' },
    ],
  },
};

beforeEach(() => {
  exportTextFile.mockReset();
});

function renderCard(reportStatus = vi.fn<(text: string) => void>(), recentCalls?: VoiceCall[]) {
  renderWithClient(<RecentCallsCard chatbotId={BOT} recentCalls={recentCalls} reportStatus={reportStatus} />);
  return { user: userEvent.setup({ delay: null }), reportStatus };
}

describe('recent calls card', () => {
  it('shows the overview’s calls until its own list comes', async () => {
    server.use(
      http.get(callsUrl, async () => {
        await delay(50);
        return HttpResponse.json({ data: { calls: [{ ...CALL, id: 'call-2', fromE164: undefined }], total: 1 } });
      }),
    );
    renderCard(undefined, [CALL]);
    expect(screen.getByText('+14155550123')).toBeVisible();
    expect(await screen.findByText('Unknown caller')).toBeVisible();
    expect(screen.queryByText('+14155550123')).not.toBeInTheDocument();
  });

  it('opens a call’s transcript and saves it as text', async () => {
    server.use(http.get(callsUrl, () => HttpResponse.json({ data: { calls: [CALL], total: 1 } })));
    exportTextFile.mockResolvedValue(true);
    const { user } = renderCard();
    await user.click(await screen.findByRole('button', { name: 'Open call from +14155550123' }));
    const dialog = await screen.findByRole('dialog', { name: 'Call from +14155550123' });
    expect(within(dialog).getByText(/3:07 · caller_hung_up$/)).toBeVisible();
    expect(within(dialog).getByText('Caller')).toBeVisible();
    await user.click(within(dialog).getByRole('button', { name: 'Download transcript (.txt)' }));
    expect(exportTextFile).toHaveBeenCalledWith('call-call-1.txt', 'assistant: Thanks for calling.\nCaller: Hi!');
  });

  it('exports every call through the status line, and reports a failure there', async () => {
    server.use(http.get(callsUrl, () => HttpResponse.json({ data: { calls: [CALL], total: 1 } })));
    exportTextFile.mockResolvedValueOnce(true).mockRejectedValueOnce('write: disk full');
    const { user, reportStatus } = renderCard();
    const exportButton = await screen.findByRole('button', { name: 'Export CSV' });
    await waitFor(() => {
      expect(exportButton).toBeEnabled();
    });
    await user.click(exportButton);
    await waitFor(() => {
      expect(reportStatus).toHaveBeenLastCalledWith('Exported 1 calls');
    });
    expect(exportTextFile.mock.calls[0]?.[0]).toMatch(/^voice-calls-\d{4}-\d{2}-\d{2}\.csv$/);
    await user.click(exportButton);
    await waitFor(() => {
      expect(reportStatus).toHaveBeenLastCalledWith('write: disk full');
    });
  });

  it('says so when there are no calls', async () => {
    server.use(http.get(callsUrl, () => HttpResponse.json({ data: { calls: [], total: 0 } })));
    renderCard();
    expect(await screen.findByText('No calls yet.')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Export CSV' })).toBeDisabled();
  });
});
