import type { MouseEvent } from 'react';
import { appWindow } from '../desktop';
import { useThemeStore } from '../theme/themeStore';

/** Targets inside the bar that keep their own mouse handling. */
const INTERACTIVE = 'button, a, input, select, textarea, [role="button"]';

/**
 * The window's title bar (the host window has no native frame): logo, theme
 * toggle and the three window buttons. The whole bar is a drag region.
 */
export function TitleBar() {
  const theme = useThemeStore((state) => state.theme);
  const toggleTheme = useThemeStore((state) => state.toggleTheme);

  const onMouseDown = (event: MouseEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    if (event.target instanceof Element && event.target.closest(INTERACTIVE)) return;
    event.preventDefault();
    // The native drag grabs the pointer, so a double-click is told by the
    // second press's click count rather than by a later dblclick event.
    if (event.detail === 2) void appWindow.toggleMaximize();
    else void appWindow.startDragging();
  };

  return (
    <header className="pv-titlebar" data-drag-region onMouseDown={onMouseDown}>
      <img
        className="pv-titlebar-logo"
        src={theme === 'dark' ? '/brand/logo-white.png' : '/brand/logo.png'}
        alt="palvinor"
        width={131}
        height={28}
        draggable={false}
      />
      <div className="pv-titlebar-gap" />
      <button
        type="button"
        className="pv-titlebar-theme"
        title="Toggle theme"
        aria-label="Toggle theme"
        onClick={toggleTheme}
      >
        {theme === 'dark' ? '☀' : '☾'}
      </button>
      <span className="pv-titlebar-divider" aria-hidden="true" />
      <button
        type="button"
        className="pv-titlebar-window"
        aria-label="Minimize window"
        onClick={() => void appWindow.minimize()}
      >
        –
      </button>
      <button
        type="button"
        className="pv-titlebar-window"
        aria-label="Maximize window"
        onClick={() => void appWindow.toggleMaximize()}
      >
        ▢
      </button>
      <button
        type="button"
        className="pv-titlebar-window pv-titlebar-close"
        aria-label="Close window"
        onClick={() => void appWindow.close()}
      >
        ✕
      </button>
    </header>
  );
}
