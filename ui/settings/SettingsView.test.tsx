import { act, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderWithClient } from '../test/renderWithClient';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { useIdleLock } from '../core/session/useIdleLock';
import { useThemeStore } from '../core/theme/themeStore';
import SettingsView from './SettingsView';

/** As the root frame wires it: the minutes live in state, the running lock reads them. */
function Wired({ onIdle }: { onIdle: () => void }) {
  const [minutes, setMinutes] = useState(0);
  useIdleLock(minutes, true, onIdle);
  return (
    <SettingsView
      navigate={() => undefined}
      label="Settings"
      idleMinutes={minutes}
      setIdleMinutes={(next) => {
        window.localStorage.setItem('palvinor-idle-lock-minutes', String(next));
        setMinutes(next);
      }}
    />
  );
}

describe('SettingsView', () => {
  beforeEach(() => {
    window.localStorage.clear();
    useSessionStore.setState({
      status: 'authenticated',
      user: { type: 'SUPER_ADMIN', name: 'Samuel Reyes', email: 'sam@example.com' },
    });
  });
  afterEach(() => {
    vi.useRealTimers();
    useSessionStore.setState({ status: 'loading', user: null });
  });

  it('shows who is signed in, the shortcuts and the configured version', () => {
    renderWithClient(<Wired onIdle={() => undefined} />);
    expect(screen.getByText('ADMIN')).toBeInTheDocument();
    expect(screen.getByText('sam@example.com')).toBeInTheDocument();
    expect(screen.getByText('SR')).toBeInTheDocument();
    expect(screen.getAllByText(/^Ctrl/).map((keys) => keys.textContent)).toEqual(['Ctrl K', 'Ctrl N', 'Ctrl Shift L']);
    expect(screen.getByText(`palvinor for Windows · v${config.version} ·`)).toBeInTheDocument();
  });

  it('stores the notification switch and the theme choice', () => {
    renderWithClient(<Wired onIdle={() => undefined} />);
    const replies = screen.getByRole('switch', { name: 'Agent replies' });
    expect(replies).toBeChecked();
    fireEvent.click(replies);
    expect(window.localStorage.getItem('palvinor-notif-agent-replies')).toBe('off');
    fireEvent.click(replies);
    expect(window.localStorage.getItem('palvinor-notif-agent-replies')).toBeNull();

    const other = useThemeStore.getState().theme === 'dark' ? 'Light' : 'Dark';
    fireEvent.click(screen.getByRole('button', { name: other }));
    expect(screen.getByRole('button', { name: other })).toHaveAttribute('aria-pressed', 'true');
    expect(window.localStorage.getItem('palvinor-theme')).toBe(other.toLowerCase());
  });

  it('changes the running idle lock at once, and 0 turns it off', () => {
    vi.useFakeTimers();
    const onIdle = vi.fn();
    renderWithClient(<Wired onIdle={onIdle} />);
    const minutes = screen.getByLabelText('Idle lock minutes');

    fireEvent.change(minutes, { target: { value: '2' } });
    expect(window.localStorage.getItem('palvinor-idle-lock-minutes')).toBe('2');
    act(() => {
      vi.advanceTimersByTime(119_000);
    });
    expect(onIdle).not.toHaveBeenCalled();
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    expect(onIdle).toHaveBeenCalledTimes(1);

    fireEvent.change(minutes, { target: { value: '0' } });
    act(() => {
      vi.advanceTimersByTime(10 * 60_000);
    });
    expect(onIdle).toHaveBeenCalledTimes(1);
  });
});
