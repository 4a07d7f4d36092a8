// The window of rows to draw in a scrolled list of rows of one fixed height. Every
// figure is arithmetic on the scroll position, so a list of a million rows costs
// no more than one of fifty (a general virtual list keeps a measurement per row,
// which stalls the page for a quarter of a second when Expand all makes a million).
// A list taller than the page can lay out scrolls in a bounded area (scaledScroll.ts).
import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { offsetAfterScroll, offsetRevealing, scrollGeometry, topForOffset, type ScrollGeometry } from './scaledScroll';

export interface FixedRow {
  index: number;
  /** The row's top within the scroll area. */
  start: number;
}

export interface FixedRows {
  items: FixedRow[];
  /** The scroll area's height (bounded for very long lists). */
  totalSize: number;
  scrollToIndex(index: number): void;
  /** How many whole rows the viewport shows. */
  pageRows: number;
}

export function fixedWindow(scrollTop: number, viewport: number, count: number, height: number, overscan: number) {
  if (count <= 0) return { first: 0, last: -1 };
  const first = Math.max(0, Math.floor(scrollTop / height) - overscan);
  const last = Math.min(count - 1, Math.ceil((scrollTop + viewport) / height) - 1 + overscan);
  return { first, last: Math.max(first - 1, last) };
}

interface View {
  /** The scroll position and the viewport's height, as last read. */
  top: number;
  height: number;
  /** The list's own position: the pixel of the whole list at the viewport's top. */
  offset: number;
}

export function useFixedRows(
  scroller: RefObject<HTMLElement | null>,
  count: number,
  height: number,
  overscan: number,
  maxExtent?: number,
): FixedRows {
  const [view, setViewState] = useState<View>({ top: 0, height: 0, offset: 0 });
  // The latest view, for scroll events that come between renders.
  const current = useRef(view);
  const setView = useCallback((next: View) => {
    current.current = next;
    setViewState(next);
  }, []);
  const geometryFor = useCallback(
    (viewport: number) => scrollGeometry(count, height, viewport, maxExtent),
    [count, height, maxExtent],
  );
  const geometry = useRef<(viewport: number) => ScrollGeometry>(geometryFor);
  geometry.current = geometryFor;

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return undefined;
    const read = () => {
      const g = geometry.current(element.clientHeight);
      const before = current.current;
      const top = element.scrollTop;
      setView({ top, height: element.clientHeight, offset: offsetAfterScroll(before.offset, before.top, top, g) });
    };
    read();
    element.addEventListener('scroll', read, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(read);
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', read);
      observer?.disconnect();
    };
  }, [scroller, setView]);

  // A new row count keeps the rows in view where they are; in a bounded area the scroll
  // position moves to where that offset now stands.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const g = geometryFor(element.clientHeight);
    const before = current.current;
    if (!g.scaled) {
      if (before.offset !== element.scrollTop || before.top !== element.scrollTop) {
        setView({ top: element.scrollTop, height: element.clientHeight, offset: element.scrollTop });
      }
      return;
    }
    const offset = Math.min(before.offset, g.maxOffset);
    const wanted = topForOffset(offset, g);
    if (Math.abs(element.scrollTop - wanted) >= 1) element.scrollTop = wanted;
    if (offset !== before.offset || element.scrollTop !== before.top) {
      setView({ top: element.scrollTop, height: element.clientHeight, offset });
    }
  }, [scroller, geometryFor, setView]);

  const moveTo = useCallback(
    (target: (g: ScrollGeometry, offset: number) => number) => {
      const element = scroller.current;
      if (!element) return;
      const g = geometryFor(element.clientHeight);
      const offset = target(g, current.current.offset);
      element.scrollTop = topForOffset(offset, g);
      // The scroll position may be rounded; the offset is kept exactly, and the scroll
      // event that follows finds no movement.
      setView({ top: element.scrollTop, height: element.clientHeight, offset: g.scaled ? offset : element.scrollTop });
    },
    [scroller, geometryFor, setView],
  );

  const scrollToIndex = useCallback(
    (index: number) => moveTo((g, offset) => offsetRevealing(index, height, offset, g)),
    [moveTo, height],
  );

  const g = geometryFor(view.height);
  const offset = g.scaled ? Math.min(view.offset, g.maxOffset) : view.top;
  const { first, last } = fixedWindow(offset, view.height, count, height, overscan);
  const items: FixedRow[] = [];
  const shift = view.top - offset;
  for (let index = first; index <= last; index++) items.push({ index, start: index * height + shift });

  return { items, totalSize: g.extent, scrollToIndex, pageRows: Math.max(1, Math.floor(view.height / height)) };
}
