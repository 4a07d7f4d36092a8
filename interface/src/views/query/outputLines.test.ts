import { describe, expect, it } from 'vitest';
import { gutterWidth, splitLines, visibleRows } from './outputLines';

describe('numbered output', () => {
  it('sizes the gutter by the digits of the line count, at least 40 pixels', () => {
    const cases: [number, number][] = [
      [0, 40],
      [1, 40],
      [99, 40],
      [100, 43],
      [999, 43],
      [1000, 52],
      [9999, 52],
      [1_000_000, 79],
    ];
    for (const [lines, width] of cases) expect(gutterWidth(lines), `${lines} lines`).toBe(width);
  });

  it('keeps empty lines and has no line for an empty output', () => {
    expect(splitLines('')).toEqual([]);
    expect(splitLines('a\n\nb')).toEqual(['a', '', 'b']);
  });

  it('draws only the rows in view, with a margin, clamped to the output', () => {
    expect(visibleRows(0, 200, 5)).toEqual({ from: 0, to: 5 });
    expect(visibleRows(20_000, 200, 1_000_000, 10)).toEqual({ from: 990, to: 1020 });
    expect(visibleRows(1e9, 200, 100)).toEqual({ from: 100, to: 100 });
  });
});
