import { describe, expect, it } from 'vitest';
import { draggedHeight, shownValue, summaryKey, SHOWN_VALUE_CHARS } from './diffText';

describe('diff list text', () => {
  it.each([
    [0, 'diff.noDifferences'],
    [1, 'diff.oneDifference'],
    [2, 'diff.differences'],
  ])('%i differences read %s', (count, key) => {
    expect(summaryKey(count)).toBe(key);
  });

  it('shows values as compact JSON and clamps long ones, keeping the whole value', () => {
    expect(shownValue({ d: true, e: [1, 'x'] })).toEqual({ text: '{"d":true,"e":[1,"x"]}', whole: '{"d":true,"e":[1,"x"]}', clamped: false });
    const long = 'y'.repeat(200);
    const shown = shownValue(long);
    expect(shown.clamped).toBe(true);
    expect(shown.text).toHaveLength(SHOWN_VALUE_CHARS);
    expect(shown.whole).toBe(JSON.stringify(long));
  });

  it.each([
    [192, 500, 400, 292],
    [192, 500, 600, 100],
    [192, 500, -1000, 600],
  ])('dragging from height %i at y %i to y %i gives %i', (start, startY, y, height) => {
    expect(draggedHeight(start, startY, y)).toBe(height);
  });
});
