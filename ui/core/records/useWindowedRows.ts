import { useVirtualizer } from '@tanstack/react-virtual';
import { type RefObject, useLayoutEffect, useState } from 'react';
import {
  firstRows,
  offsetInside,
  type RowWindow,
  scrollingAncestor,
  WINDOW_FROM_ROWS,
  WINDOW_OVERSCAN_ROWS,
} from './windowedRows';

/**
 * The rows of a long list that are near the viewport of the list's scrolling
 * ancestor, or null while the list is short enough to render whole (or
 * nothing around it scrolls). `measure` goes on each rendered
 * row (with `data-index`), so rows of any height keep their place.
 */
export function useWindowedRows(
  count: number,
  list: RefObject<HTMLElement | null>,
  estimatedRowPx: number,
): (RowWindow & { measure: (row: Element | null) => void }) | null {
  const long = count >= WINDOW_FROM_ROWS;
  // undefined until looked for (before the first layout); null when nothing scrolls the list.
  const [scroller, setScroller] = useState<HTMLElement | null | undefined>(undefined);
  const [margin, setMargin] = useState(0);
  useLayoutEffect(() => {
    if (!long) return;
    const found = scrollingAncestor(list.current);
    setScroller(found);
    if (found && list.current) setMargin(offsetInside(list.current, found));
  }, [long, list]);

  const enabled = long && scroller !== undefined && scroller !== null;
  const virtualizer = useVirtualizer({
    count: enabled ? count : 0,
    getScrollElement: () => scroller ?? null,
    estimateSize: () => estimatedRowPx,
    overscan: WINDOW_OVERSCAN_ROWS,
    scrollMargin: margin,
    enabled,
  });
  // Before the scroller has been looked for, a long list renders its first
  // rows only, never the whole list; that render is replaced before it paints.
  if (long && scroller === undefined)
    return { indexes: firstRows(count), before: 0, after: 0, measure: () => undefined };
  if (!enabled) return null;
  const items = virtualizer.getVirtualItems();
  const first = items[0];
  const last = items.at(-1);
  return {
    indexes: items.map((item) => item.index),
    before: first ? first.start - margin : 0,
    after: last ? virtualizer.getTotalSize() - (last.end - margin) : 0,
    measure: virtualizer.measureElement,
  };
}
