import { describe, expect, it } from 'vitest';
import { fixedWindow } from './useFixedRows';

describe('fixedWindow', () => {
  it('covers the rows in view plus the overscan, clamped to the list', () => {
    const cases: [number, number, number, { first: number; last: number }][] = [
      // scrollTop, viewport, count → window (rows of 28 px, overscan 16)
      [0, 280, 1000, { first: 0, last: 25 }],
      [2800, 280, 1000, { first: 84, last: 125 }],
      [2814, 280, 1000, { first: 84, last: 126 }],
      [27720, 280, 1000, { first: 974, last: 999 }],
      [0, 280, 5, { first: 0, last: 4 }],
      [0, 280, 0, { first: 0, last: -1 }],
      [0, 0, 3, { first: 0, last: 2 }],
    ];
    for (const [top, viewport, count, expected] of cases) expect(fixedWindow(top, viewport, count, 28, 16)).toEqual(expected);
  });
});
