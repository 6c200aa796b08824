import { appWindow } from '../desktop';
import { startWindowDrag } from '../frame/dragRegion';

/** The sign-in screen's own window controls: it shows without the title bar. */
export function WindowStrip() {
  return (
    <div className="pv-signin-strip" data-drag-region onMouseDown={startWindowDrag}>
      <button type="button" aria-label="Minimize window" onClick={() => void appWindow.minimize()}>
        –
      </button>
      <button type="button" aria-label="Maximize window" onClick={() => void appWindow.toggleMaximize()}>
        ▢
      </button>
      <button
        type="button"
        className="pv-signin-strip-close"
        aria-label="Close window"
        onClick={() => void appWindow.close()}
      >
        ✕
      </button>
    </div>
  );
}
