import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderWithKit } from '../../test/renderWithKit';
import { UpdateBanner } from './UpdateBanner';

describe('UpdateBanner', () => {
  it.each([{ phase: 'idle' as const }, { phase: 'error' as const }])('shows nothing when $phase', (state) => {
    renderWithKit(<UpdateBanner state={state} restartNow={vi.fn()} />);
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('shows the download with an ellipsis while the size is unknown', () => {
    renderWithKit(<UpdateBanner state={{ phase: 'downloading', version: '1.0.3' }} restartNow={vi.fn()} />);
    expect(screen.getByRole('status')).toHaveTextContent('Downloading update 1.0.3…');
  });

  it('offers the restart once ready', async () => {
    const restartNow = vi.fn();
    renderWithKit(<UpdateBanner state={{ phase: 'ready', version: '1.0.3' }} restartNow={restartNow} />);
    expect(screen.getByText('Update 1.0.3 ready.')).toBeInTheDocument();
    expect(screen.getByText('or it applies on next launch')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Restart now' }));
    expect(restartNow).toHaveBeenCalledTimes(1);
  });
});
