import { focusManager, onlineManager, type QueryClient, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { listen } from '../desktop';
import { reachability, RESUMED_EVENT } from './connection';
import type { Reachability } from './reachability';

/**
 * Runs the reachability checks while `active` and makes the query cache follow
 * them: queries pause while the backend is out of reach and resume by
 * themselves when it answers again. Hints to look again at once: the browser's
 * online and offline events, the window getting the focus back, and the host
 * saying the machine woke up (after which everything shown is refreshed).
 */
export function useConnectionMonitor(active: boolean, source: Reachability = reachability): void {
  const client = useQueryClient();
  useEffect(() => {
    if (!active) return undefined;
    onlineManager.setEventListener((setOnline) => {
      setOnline(source.state.status === 'online');
      return source.subscribe((state) => {
        setOnline(state.status === 'online');
      });
    });
    focusManager.setEventListener((setFocused) => {
      const onFocus = () => {
        setFocused(true);
        if (source.state.status !== 'online') source.probeNow();
      };
      const onBlur = () => {
        setFocused(false);
      };
      // WebKitGTK keeps a window hidden in the tray "visible"; focus and blur tell more.
      window.addEventListener('focus', onFocus);
      window.addEventListener('blur', onBlur);
      return () => {
        window.removeEventListener('focus', onFocus);
        window.removeEventListener('blur', onBlur);
      };
    });
    const hint = () => {
      source.probeNow();
    };
    window.addEventListener('online', hint);
    window.addEventListener('offline', hint);
    const stopResumeRefresh = refreshAfterWaking(client, source);
    source.start();
    return () => {
      source.stop();
      stopResumeRefresh();
      window.removeEventListener('online', hint);
      window.removeEventListener('offline', hint);
      onlineManager.setEventListener((setOnline) => {
        setOnline(true);
        return undefined;
      });
      focusManager.setEventListener((setFocused) => {
        setFocused(undefined);
        return undefined;
      });
    };
  }, [active, source, client]);
}

/** After sleep every answer shown is old: look at the backend, and once it answers refetch what is on screen. */
function refreshAfterWaking(client: QueryClient, source: Reachability): () => void {
  let waiting = false;
  const unsubscribe = source.subscribe((state) => {
    if (!waiting || state.status !== 'online' || state.probing) return;
    waiting = false;
    void client.refetchQueries({ type: 'active' }, { cancelRefetch: false });
  });
  const unlisten = listen(RESUMED_EVENT, () => {
    waiting = true;
    source.probeNow();
  });
  return () => {
    unlisten();
    unsubscribe();
  };
}
