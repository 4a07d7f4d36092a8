import { describe, expect, it } from 'vitest';
import { gutterWidth, splitLines } from './outputLines';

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
});
