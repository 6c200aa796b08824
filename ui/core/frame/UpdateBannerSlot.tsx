import { useSessionStore } from '../session/sessionStore';
import { UpdateBanner } from '../updates/UpdateBanner';
import { useUpdates } from '../updates/useUpdates';

/** Under the title bar: the update banner while someone is signed in. */
export function UpdateBannerSlot() {
  const signedIn = useSessionStore((state) => state.status === 'authenticated');
  const { state, restartNow } = useUpdates(signedIn);
  return <UpdateBanner state={state} restartNow={restartNow} />;
}
