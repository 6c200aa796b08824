import { appWindow } from '../desktop';
import { useThemeStore } from '../theme/themeStore';
import { startWindowDrag } from './dragRegion';

/**
 * The window's title bar (the host window has no native frame): logo, theme
 * toggle and the three window buttons. The whole bar is a drag region.
 */
export function TitleBar() {
  const theme = useThemeStore((state) => state.theme);
  const toggleTheme = useThemeStore((state) => state.toggleTheme);

  return (
    <header className="pv-titlebar" data-drag-region onMouseDown={startWindowDrag}>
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
