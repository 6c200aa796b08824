import { Loader } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';
import { TitleBar } from '../core/frame/TitleBar';
import { readIdleMinutes } from '../core/session/idleLock';
import { useSessionStore } from '../core/session/sessionStore';
import { useIdleLock } from '../core/session/useIdleLock';
import { SignInScreen } from '../core/signin/SignInScreen';
import { SignedInPlaceholder } from './SignedInPlaceholder';

/** Title bar and the spinner, the sign-in screen or the signed-in frame, by session status. */
export function Root() {
  const status = useSessionStore((state) => state.status);
  const bootstrap = useSessionStore((state) => state.bootstrap);
  const signOut = useSessionStore((state) => state.signOut);
  // Read once at start; the settings view will get a setter that changes the running lock.
  const [idleMinutes] = useState(readIdleMinutes);
  useIdleLock(idleMinutes, status === 'authenticated', () => {
    // A failed native sign-out leaves the user signed in; the next input arms the lock again.
    signOut().catch(() => undefined);
  });
  // Once per mount, also under the development double-run of effects.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void bootstrap();
  }, [bootstrap]);

  // The sign-in screen fills the window and carries its own window buttons.
  if (status === 'guest') return <SignInScreen />;
  return (
    <>
      <TitleBar />
      <main className="pv-main">
        {status === 'loading' ? (
          <div className="pv-center">
            <Loader aria-label="Loading" />
          </div>
        ) : (
          <SignedInPlaceholder />
        )}
      </main>
    </>
  );
}
