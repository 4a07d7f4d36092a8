import { describe, expect, it } from 'vitest';
import { fixedWindow } from './useFixedRows';
import { MAX_SCROLL_EXTENT, offsetAfterScroll, offsetRevealing, scrollGeometry, topForOffset } from './scaledScroll';

const ROW = 28;
const VIEWPORT = 560;

describe('scaled scrolling of a very long list', () => {
  const tenMillion = scrollGeometry(10_000_000, ROW, VIEWPORT);

  it('bounds the scroll area only when the list is taller than the bound', () => {
    const small = scrollGeometry(1000, ROW, VIEWPORT);
    expect(small).toMatchObject({ extent: 28_000, scaled: false, maxTop: 28_000 - VIEWPORT });
    expect(offsetAfterScroll(0, 0, 12_345, small)).toBe(12_345);
    expect(topForOffset(777, small)).toBe(777);
    expect(tenMillion).toMatchObject({ extent: MAX_SCROLL_EXTENT, scaled: true, total: 280_000_000 });
  });

  it('maps both ends and big jumps in proportion, so the last row is reached by the thumb', () => {
    const g = tenMillion;
    const atEnd = offsetAfterScroll(0, 0, g.maxTop, g);
    expect(atEnd).toBe(g.maxOffset);
    // The rows drawn at the end of the area are the last ones.
    expect(fixedWindow(atEnd, VIEWPORT, 10_000_000, ROW, 16).last).toBe(9_999_999);
    expect(offsetAfterScroll(atEnd, g.maxTop, 0, g)).toBe(0);
    // The thumb dragged to the middle: the middle of the list.
    const middle = offsetAfterScroll(0, 0, g.maxTop / 2, g);
    expect(Math.floor(middle / ROW)).toBe(Math.floor(g.maxOffset / 2 / ROW));
    // A rounded scroll position just short of the end still counts as the end.
    expect(offsetAfterScroll(middle, g.maxTop / 2, g.maxTop - 0.3, g)).toBe(g.maxOffset);
  });

  it('moves by the step itself for wheel and key steps, and not at all when the position stays', () => {
    const g = tenMillion;
    const start = offsetAfterScroll(0, 0, g.maxTop / 2, g);
    expect(offsetAfterScroll(start, g.maxTop / 2, g.maxTop / 2 + 100, g)).toBe(start + 100);
    expect(offsetAfterScroll(start, g.maxTop / 2, g.maxTop / 2 - VIEWPORT, g)).toBe(start - VIEWPORT);
    expect(offsetAfterScroll(start, g.maxTop / 2, g.maxTop / 2, g)).toBe(start);
    // Near the start a step back does not pass the first row.
    expect(offsetAfterScroll(50, 2, 1, g)).toBe(49);
    expect(offsetAfterScroll(10, 20, 5, g)).toBe(0);
  });

  it('reveals a row past five million with the least movement, and the scroll position follows in proportion', () => {
    const g = tenMillion;
    const index = 5_432_101;
    const offset = offsetRevealing(index, ROW, 0, g);
    expect(offset).toBe((index + 1) * ROW - VIEWPORT);
    const { first, last } = fixedWindow(offset, VIEWPORT, 10_000_000, ROW, 0);
    expect(index).toBeGreaterThanOrEqual(first);
    expect(index).toBeLessThanOrEqual(last);
    const top = topForOffset(offset, g);
    expect(top).toBeGreaterThan(0);
    expect(top).toBeLessThan(g.maxTop);
    // The scroll event of that move keeps the offset (the position did not move again).
    expect(offsetAfterScroll(offset, top, top, g)).toBe(offset);
    // Already in view: no movement; above the view: it becomes the first row.
    expect(offsetRevealing(index, ROW, offset, g)).toBe(offset);
    expect(offsetRevealing(100, ROW, offset, g)).toBe(100 * ROW);
    expect(offsetRevealing(9_999_999, ROW, 0, g)).toBe(g.maxOffset);
  });
});
