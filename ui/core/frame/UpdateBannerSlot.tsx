import { config } from '../config';
import { useSessionStore } from '../session/sessionStore';
import { UpdateBanner } from '../updates/UpdateBanner';
import { useUpdates } from '../updates/useUpdates';

/**
 * Under the title bar: the update banner while someone is signed in. A build
 * for a system package manager never checks: the package manager updates it.
 */
export function UpdateBannerSlot() {
  const signedIn = useSessionStore((state) => state.status === 'authenticated');
  const { state, restartNow } = useUpdates(signedIn && config.selfUpdate);
  return <UpdateBanner state={state} restartNow={restartNow} />;
}
