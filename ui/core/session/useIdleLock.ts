import { useEffect, useRef } from 'react';

const ACTIVITY_EVENTS = ['mousemove', 'mousedown', 'keydown', 'wheel', 'touchstart'] as const;

/** Calls `onIdle` after `minutes` without input while `active`; 0 minutes turns it off. */
export function useIdleLock(minutes: number, active: boolean, onIdle: () => void): void {
  // The latest callback, without re-arming the timer whenever the caller re-renders.
  const onIdleRef = useRef(onIdle);
  useEffect(() => {
    onIdleRef.current = onIdle;
  });

  useEffect(() => {
    if (!active || minutes <= 0) return;
    const period = minutes * 60_000;
    const fire = () => {
      onIdleRef.current();
    };
    let timer = setTimeout(fire, period);
    const rearm = () => {
      clearTimeout(timer);
      timer = setTimeout(fire, period);
    };
    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, rearm, { passive: true });
    return () => {
      clearTimeout(timer);
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, rearm);
    };
  }, [minutes, active]);
}
