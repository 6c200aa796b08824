import './connection.css';
import { bannerText, RETRY_NOW_LABEL } from './bannerText';
import type { ConnectionState } from './reachability';

interface ConnectionBannerProps {
  state: ConnectionState;
  retryNow: () => void;
  /** Only for tests; the banner reads the clock itself otherwise. */
  now?: Date;
}

/**
 * The strip under the title bar while the backend cannot be reached. The live
 * region stays in the page while online, empty, so that screen readers announce
 * the text when it appears.
 */
export function ConnectionBanner({ state, retryNow, now }: ConnectionBannerProps) {
  const text = bannerText(state, now ?? new Date());
  return (
    <div className={text === null ? undefined : 'pv-connection'} role="status" aria-live="polite">
      {text !== null && (
        <>
          <span className="pv-connection-text">{text}</span>
          <button type="button" className="pv-connection-retry" onClick={retryNow} aria-busy={state.probing}>
            {RETRY_NOW_LABEL}
          </button>
        </>
      )}
    </div>
  );
}
