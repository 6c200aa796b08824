/** From this many rows on, a list renders only the rows near the viewport. */
export const WINDOW_FROM_ROWS = 150;

/** Rows rendered beyond each edge of the viewport, so keyboard focus and fast scrolling find them. */
export const WINDOW_OVERSCAN_ROWS = 12;

/** The rows a long list shows before it knows its viewport. */
export function firstRows(count: number): number[] {
  return Array.from({ length: Math.min(count, 3 * WINDOW_OVERSCAN_ROWS) }, (_, i) => i);
}

/**
 * The nearest ancestor that scrolls vertically: the element a windowed list
 * follows. One whose content does not overflow it is passed over, such as a
 * wrapper that only scrolls sideways (its vertical overflow computes to
 * "auto" too) and grows with the list.
 */
export function scrollingAncestor(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && node.scrollHeight > node.clientHeight + 1) return node;
  }
  return null;
}

/** Where `element` starts inside the content of `scroller`, in pixels. */
export function offsetInside(element: HTMLElement, scroller: HTMLElement): number {
  return element.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
}

export interface RowWindow {
  /** Indexes of the rows to render, in order. */
  indexes: number[];
  /** Empty space above the first and below the last rendered row, in pixels. */
  before: number;
  after: number;
}
