import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderWithKit } from '../../test/renderWithKit';
import { bannerText } from './bannerText';
import { ConnectionBanner } from './ConnectionBanner';
import type { ConnectionState } from './reachability';

const now = new Date('2026-03-02T15:20:00');
const offline = (lastConnectedAt: string | null): ConnectionState => ({
  status: 'offline',
  lastConnectedAt: lastConnectedAt === null ? null : new Date(lastConnectedAt).getTime(),
  failedProbes: 2,
  probing: false,
});

describe('bannerText', () => {
  it.each([
    { state: offline('2026-03-02T15:07:00'), text: 'Can’t reach Palvinor — last connected 3:07 PM. Retrying…' },
    { state: offline('2026-03-01T23:58:00'), text: 'Can’t reach Palvinor — last connected Mar 1, 11:58 PM. Retrying…' },
    { state: offline(null), text: 'Can’t reach Palvinor. Retrying…' },
    { state: { ...offline('2026-03-02T15:07:00'), status: 'checking' as const }, text: null },
    { state: { ...offline('2026-03-02T15:07:00'), status: 'online' as const }, text: null },
  ])('$state.status since $state.lastConnectedAt → $text', ({ state, text }) => {
    expect(bannerText(state, now, 'en-US')).toBe(text);
  });
});

describe('ConnectionBanner', () => {
  it('keeps an empty polite live region while online and offers "Retry now" while offline', async () => {
    const retryNow = vi.fn();
    const view = renderWithKit(
      <ConnectionBanner state={{ ...offline(null), status: 'online' }} retryNow={retryNow} now={now} />,
    );
    const region = screen.getByRole('status');
    expect(region).toHaveAttribute('aria-live', 'polite');
    expect(region).toBeEmptyDOMElement();

    view.rerender(<ConnectionBanner state={offline(null)} retryNow={retryNow} now={now} />);
    expect(screen.getByRole('status')).toHaveTextContent('Can’t reach Palvinor. Retrying…');
    await userEvent.click(screen.getByRole('button', { name: 'Retry now' }));
    expect(retryNow).toHaveBeenCalledTimes(1);
  });
});
