import { useCallback } from 'react';
import { reachability } from './connection';
import { ConnectionBanner } from './ConnectionBanner';
import { useConnection } from './useConnection';

/** Under the title bar: says when the backend is out of reach and offers to look again at once. */
export function ConnectionBannerSlot() {
  const state = useConnection();
  const retryNow = useCallback(() => {
    reachability.probeNow();
  }, []);
  return <ConnectionBanner state={state} retryNow={retryNow} />;
}
