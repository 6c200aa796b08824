import { useEffect } from 'react';

/** Performance marks `make bench` waits for. */
export const PAINT_MARKS = {
  /** The sign-in screen is on screen. */
  signIn: 'palvinor:signin-painted',
  /** The sign-in screen is on screen and answers input. */
  signInReady: 'palvinor:signin-ready',
  frame: 'palvinor:frame-painted',
} as const;

const marked = new Set<string>();
let startedSignedOut = false;

/**
 * The page arrived with the sign-in screen in its markup, so the screen was
 * painted before any script ran: its first contentful paint.
 */
export function notePageStartedSignedOut(): void {
  startedSignedOut = true;
}

function markAfterNextPaint(names: string[]): void {
  // The animation frame callback runs just before the paint, the task queued from it just after.
  requestAnimationFrame(() => {
    setTimeout(() => {
      for (const name of names) performance.mark(name);
    }, 0);
  });
}

/** True the first time for `name`, when marks can be set at all. */
function firstTime(name: string): boolean {
  if (marked.has(name) || typeof performance.mark !== 'function') return false;
  marked.add(name);
  return true;
}

/** Sets the mark once, after the next frame has been painted. */
function markPainted(name: string): void {
  if (firstTime(name)) markAfterNextPaint([name]);
}

/**
 * The sign-in screen's two marks, once: painted (the page's first contentful
 * paint when the page came with the screen) and ready, after the next frame.
 */
export function markSignInPainted(): void {
  if (!firstTime(PAINT_MARKS.signIn)) return;
  const firstPaint = startedSignedOut ? performance.getEntriesByName('first-contentful-paint')[0] : undefined;
  if (firstPaint) {
    performance.mark(PAINT_MARKS.signIn, { startTime: firstPaint.startTime });
    markAfterNextPaint([PAINT_MARKS.signInReady]);
  } else {
    markAfterNextPaint([PAINT_MARKS.signIn, PAINT_MARKS.signInReady]);
  }
}

/** Marks `name` when the calling component first paints. */
export function usePaintMark(name: string): void {
  useEffect(() => {
    markPainted(name);
  }, [name]);
}
