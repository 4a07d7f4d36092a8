// A list taller than the page can lay out (WebKit stops at about 33 million pixels, so a
// tree of 1.2 million rows of 28 px) scrolls in an area of bounded height. The list's
// own position, the offset, is mapped from the scroll position: a big jump (the thumb
// dragged, scrolled to either end) lands at the same fraction of the list, while a small
// step (wheel, arrow or page keys) moves the offset by the same pixels, so rows under the
// pointer move as far as the wheel turned.

/** The tallest scroll area used: far below the engine's limit, and exact in float layers. */
export const MAX_SCROLL_EXTENT = 8_000_000;

export interface ScrollGeometry {
  /** The list's full height: rows times row height. */
  total: number;
  /** The scroll area's height: `total`, bounded. */
  extent: number;
  viewport: number;
  /** The largest offset and the largest scroll position. */
  maxOffset: number;
  maxTop: number;
  scaled: boolean;
}

export function scrollGeometry(count: number, rowHeight: number, viewport: number, maxExtent = MAX_SCROLL_EXTENT): ScrollGeometry {
  const total = Math.max(0, count) * rowHeight;
  const extent = Math.min(total, maxExtent);
  return {
    total,
    extent,
    viewport,
    maxOffset: Math.max(0, total - viewport),
    maxTop: Math.max(0, extent - viewport),
    scaled: total > extent,
  };
}

/** The scroll position that shows `offset`, in proportion. */
export function topForOffset(offset: number, g: ScrollGeometry): number {
  if (!g.scaled) return offset;
  return g.maxOffset > 0 ? (offset / g.maxOffset) * g.maxTop : 0;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/**
 * Steps smaller than this move the offset by their own size. A thumb dragged by one
 * pixel moves the scroll position by about maxTop / viewport, far more than a key or
 * a wheel notch does; half of that separates the two.
 */
export function smallStep(g: ScrollGeometry): number {
  return Math.min(3 * g.viewport, g.maxTop / Math.max(1, g.viewport) / 2);
}

/** The offset after the scroll position moved from `previousTop` to `top`. */
export function offsetAfterScroll(previousOffset: number, previousTop: number, top: number, g: ScrollGeometry): number {
  if (!g.scaled) return top;
  const delta = top - previousTop;
  if (Math.abs(delta) < 0.5) return clamp(previousOffset, 0, g.maxOffset);
  if (top <= 0) return 0;
  if (top >= g.maxTop - 0.5) return g.maxOffset;
  if (Math.abs(delta) <= smallStep(g)) return clamp(previousOffset + delta, 0, g.maxOffset);
  return (top / g.maxTop) * g.maxOffset;
}

/** The offset that brings the row into view with the least movement, as a list does for the keyboard. */
export function offsetRevealing(index: number, rowHeight: number, offset: number, g: ScrollGeometry): number {
  const top = index * rowHeight;
  let next = offset;
  if (top < offset) next = top;
  else if (top + rowHeight > offset + g.viewport) next = top + rowHeight - g.viewport;
  return clamp(next, 0, g.maxOffset);
}
