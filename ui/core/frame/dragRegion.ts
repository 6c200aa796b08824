import type { MouseEvent } from 'react';
import { appWindow } from '../desktop';

const INTERACTIVE = 'button, a, input, select, textarea, [role="button"]';

/** Mouse-down handler that lets the user move the frameless window by this element. */
export function startWindowDrag(event: MouseEvent<HTMLElement>): void {
  if (event.button !== 0) return;
  if (event.target instanceof Element && event.target.closest(INTERACTIVE)) return;
  event.preventDefault();
  // The native drag grabs the pointer, so a double-click shows only as the second press's count.
  if (event.detail === 2) void appWindow.toggleMaximize();
  else void appWindow.startDragging();
}
