import { describe, expect, it } from 'vitest';
import { RowHeights } from './rowHeights';

describe('RowHeights', () => {
  it('places rows by the estimate until they are measured', () => {
    const h = new RowHeights(250_000, 32);
    expect(h.offset(0)).toBe(0);
    expect(h.offset(10)).toBe(320);
    expect(h.total).toBe(8_000_000);
    expect(h.indexAt(0)).toBe(0);
    expect(h.indexAt(31)).toBe(0);
    expect(h.indexAt(32)).toBe(1);
    expect(h.indexAt(8_000_000)).toBe(249_999);
  });

  it('moves the rows after a grown row by its growth, and back when it shrinks', () => {
    const h = new RowHeights(100, 32);
    expect(h.set(5, 132)).toBe(100);
    expect(h.offset(5)).toBe(160);
    expect(h.offset(6)).toBe(292);
    expect(h.indexAt(200)).toBe(5);
    expect(h.indexAt(292)).toBe(6);
    expect(h.total).toBe(3300);
    expect(h.set(2, 20)).toBe(-12);
    expect(h.offset(6)).toBe(280);
    expect(h.set(5, 132)).toBe(0);
    expect(h.set(5, 32)).toBe(-100);
    expect(h.offset(6)).toBe(180);
    expect(h.height(2)).toBe(20);
    expect(h.height(5)).toBe(32);
  });

  it('gives the window in view with its overscan, within the rows there are', () => {
    const h = new RowHeights(1000, 32);
    expect(h.window(0, 320, 10)).toEqual({ first: 0, last: 19 });
    expect(h.window(3200, 320, 10)).toEqual({ first: 90, last: 119 });
    expect(h.window(32_000 - 320, 320, 10)).toEqual({ first: 980, last: 999 });
    expect(new RowHeights(0, 32).window(0, 320, 10)).toEqual({ first: 0, last: -1 });
  });
});
