import { Loader } from '@mantine/core';
import { useQueryClient } from '@tanstack/react-query';
import { lazy, Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { ConnectionBannerSlot } from '../core/connection/ConnectionBannerSlot';
import { useConnectionMonitor } from '../core/connection/useConnectionMonitor';
import { TitleBar } from '../core/frame/TitleBar';
import { UpdateBannerSlot } from '../core/frame/UpdateBannerSlot';
import { IDLE_LOCK_KEY, readIdleMinutes } from '../core/session/idleLock';
import { useSessionStore } from '../core/session/sessionStore';
import { useIdleLock } from '../core/session/useIdleLock';
import { SignInScreen } from '../core/signin/SignInScreen';
import { viewRegistry } from './views';

// The frame and everything under it (menus, tooltips and their positioning
// code) load as their own chunk, so the sign-in screen's first paint does not
// wait for them. Signed out, the chunk is fetched once the sign-in screen is up;
// with a stored session it loads while the session is checked.
const loadFrame = () => import('../core/frame/Frame');
const Frame = lazy(() => loadFrame().then((module) => ({ default: module.Frame })));
const WARM_FRAME_AFTER_MS = 1500;

const spinner = (
  <div className="pv-center">
    <Loader aria-label="Loading" />
  </div>
);

/** Title bar and the spinner, the sign-in screen or the navigation frame, by session status. */
export function Root() {
  const status = useSessionStore((state) => state.status);
  const bootstrap = useSessionStore((state) => state.bootstrap);
  const signOut = useSessionStore((state) => state.signOut);
  const queryClient = useQueryClient();
  const [idleMinutes, setIdleMinutesState] = useState(readIdleMinutes);
  const setIdleMinutes = useCallback((minutes: number) => {
    try {
      window.localStorage.setItem(IDLE_LOCK_KEY, String(minutes));
    } catch {
      // Without storage the choice lasts for this window only.
    }
    setIdleMinutesState(minutes);
  }, []);
  useIdleLock(idleMinutes, status === 'authenticated', () => {
    // A failed native sign-out leaves the user signed in; the next input arms the lock again.
    signOut().catch(() => undefined);
  });
  // The sign-in screen reports its own failures where they happen.
  useConnectionMonitor(status !== 'guest');
  // Once per mount, also under the development double-run of effects.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void bootstrap();
  }, [bootstrap]);
  useEffect(() => {
    if (status === 'loading') void loadFrame();
    if (status !== 'guest') return;
    const timer = setTimeout(() => void loadFrame(), WARM_FRAME_AFTER_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [status]);
  // Cached answers belong to the user who fetched them; the next one starts clean.
  useEffect(() => {
    if (status === 'guest') queryClient.clear();
  }, [status, queryClient]);

  // The sign-in screen fills the window and carries its own window buttons.
  if (status === 'guest') return <SignInScreen />;
  return (
    <>
      <TitleBar />
      <UpdateBannerSlot />
      <ConnectionBannerSlot />
      <main className="pv-main">
        {status === 'loading' ? (
          spinner
        ) : (
          <Suspense fallback={spinner}>
            <Frame registry={viewRegistry} idleMinutes={idleMinutes} setIdleMinutes={setIdleMinutes} />
          </Suspense>
        )}
      </main>
    </>
  );
}
