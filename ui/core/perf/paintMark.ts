import { useEffect } from 'react';

/** Performance marks `make bench` waits for: a screen's first frame is on screen. */
export const PAINT_MARKS = {
  signIn: 'palvinor:signin-painted',
  frame: 'palvinor:frame-painted',
} as const;

const marked = new Set<string>();

/**
 * Sets the mark once, after the next frame has been painted: the animation
 * frame callback runs just before the paint, the task queued from it just after.
 */
export function markPainted(name: string): void {
  if (marked.has(name) || typeof performance.mark !== 'function') return;
  marked.add(name);
  requestAnimationFrame(() => {
    setTimeout(() => performance.mark(name), 0);
  });
}

/** Marks `name` when the calling component first paints. */
export function usePaintMark(name: string): void {
  useEffect(() => {
    markPainted(name);
  }, [name]);
}
