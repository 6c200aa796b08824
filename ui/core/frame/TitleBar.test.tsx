import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, postedOps } from '../../test/fakeBridge';
import { useThemeStore } from '../theme/themeStore';
import { TitleBar } from './TitleBar';

/** Lets the bridge's promise chains settle. */
const settle = () => act(() => Promise.resolve());

beforeEach(() => {
  useThemeStore.setState({ theme: 'dark' });
});

describe('TitleBar', () => {
  it('shows the logo and toggle glyph of the current theme and toggles it', async () => {
    render(<TitleBar />);
    const toggle = screen.getByTitle('Toggle theme');
    expect(toggle).toHaveTextContent('☀');
    expect(screen.getByAltText('palvinor')).toHaveAttribute('src', '/brand/logo-white.png');

    await userEvent.click(toggle);
    expect(toggle).toHaveTextContent('☾');
    expect(screen.getByAltText('palvinor')).toHaveAttribute('src', '/brand/logo.png');
    expect(document.documentElement.dataset.theme).toBe('light');
    expect(window.localStorage.getItem('palvinor-theme')).toBe('light');
  });

  it('window buttons and dragging do nothing outside the desktop shell', async () => {
    const close = vi.spyOn(window, 'close');
    render(<TitleBar />);
    for (const label of ['Minimize window', 'Maximize window', 'Close window']) {
      await userEvent.click(screen.getByRole('button', { name: label }));
    }
    fireEvent.mouseDown(screen.getByRole('banner'), { button: 0, detail: 1 });
    await settle();
    expect(close).not.toHaveBeenCalled();
  });

  it('window buttons drive the host window inside the shell', async () => {
    const { post } = installFakeBridge();
    render(<TitleBar />);
    await userEvent.click(screen.getByRole('button', { name: 'Minimize window' }));
    await userEvent.click(screen.getByRole('button', { name: 'Maximize window' }));
    await userEvent.click(screen.getByRole('button', { name: 'Close window' }));
    // Pressing a button never starts a window drag.
    expect(postedOps(post)).toEqual(['window.minimize', 'window.toggleMaximize', 'window.close']);
  });

  it('drags on a primary press of the bar and maximises on a double press', async () => {
    const { post } = installFakeBridge();
    render(<TitleBar />);
    const bar = screen.getByRole('banner');
    fireEvent.mouseDown(bar, { button: 2, detail: 1 });
    fireEvent.mouseDown(screen.getByAltText('palvinor'), { button: 0, detail: 1 });
    fireEvent.mouseDown(bar, { button: 0, detail: 2 });
    await settle();
    expect(postedOps(post)).toEqual(['window.startDragging', 'window.toggleMaximize']);
  });

  it('buttons are reachable with the keyboard', async () => {
    render(<TitleBar />);
    await userEvent.tab();
    expect(screen.getByTitle('Toggle theme')).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(useThemeStore.getState().theme).toBe('light');
    await userEvent.tab();
    expect(screen.getByRole('button', { name: 'Minimize window' })).toHaveFocus();
  });
});
