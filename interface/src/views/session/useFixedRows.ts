// The window of rows to draw in a scrolled list of rows of one fixed height. Every
// figure is arithmetic on the scroll position, so a list of a million rows costs
// no more than one of fifty (a general virtual list keeps a measurement per row,
// which stalls the page for a quarter of a second when Expand all makes a million).
import { useCallback, useEffect, useState, type RefObject } from 'react';

export interface FixedRow {
  index: number;
  start: number;
}

export interface FixedRows {
  items: FixedRow[];
  totalSize: number;
  scrollToIndex(index: number): void;
}

export function fixedWindow(scrollTop: number, viewport: number, count: number, height: number, overscan: number) {
  if (count <= 0) return { first: 0, last: -1 };
  const first = Math.max(0, Math.floor(scrollTop / height) - overscan);
  const last = Math.min(count - 1, Math.ceil((scrollTop + viewport) / height) - 1 + overscan);
  return { first, last: Math.max(first - 1, last) };
}

export function useFixedRows(
  scroller: RefObject<HTMLElement | null>,
  count: number,
  height: number,
  overscan: number,
): FixedRows {
  const [view, setView] = useState({ top: 0, height: 0 });

  useEffect(() => {
    const element = scroller.current;
    if (!element) return undefined;
    const read = () => setView({ top: element.scrollTop, height: element.clientHeight });
    read();
    element.addEventListener('scroll', read, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(read);
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', read);
      observer?.disconnect();
    };
  }, [scroller]);

  const { first, last } = fixedWindow(view.top, view.height, count, height, overscan);
  const items: FixedRow[] = [];
  for (let index = first; index <= last; index++) items.push({ index, start: index * height });

  // Brings the row into view with the least movement, as a list does for the keyboard.
  const scrollToIndex = useCallback(
    (index: number) => {
      const element = scroller.current;
      if (!element) return;
      const top = index * height;
      if (top < element.scrollTop) element.scrollTop = top;
      else if (top + height > element.scrollTop + element.clientHeight) element.scrollTop = top + height - element.clientHeight;
      setView({ top: element.scrollTop, height: element.clientHeight });
    },
    [scroller, height],
  );

  return { items, totalSize: count * height, scrollToIndex };
}
