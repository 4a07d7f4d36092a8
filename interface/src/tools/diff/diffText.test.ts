import { describe, expect, it } from 'vitest';
import { draggedHeight, shownValue, summaryKey, wholeValueOf, SHOWN_VALUE_CHARS } from './diffText';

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
    // Clipped by the core: clamped whatever its length, the whole text fetched on demand.
    expect(shownValue(undefined, `"${'z'.repeat(63)}`)).toEqual({ text: `"${'z'.repeat(62)}…`, whole: null, clamped: true });
  });

  it('copies a clipped value whole from the same entry asked again, and refuses one from another comparison', async () => {
    const entries = [{ path: '[0]', type: 'removed' as const, value: { big: 'y'.repeat(100) } }];
    const whole = wholeValueOf(async (index) => entries[index]);
    await expect(whole({ path: '[0]', type: 'removed', valueText: '{"big":"yy', index: 0 }, 'value')).resolves.toBe(JSON.stringify(entries[0].value));
    await expect(whole({ path: '[1]', type: 'removed', valueText: '[', index: 0 }, 'value')).rejects.toThrow();
    await expect(whole({ path: '[0]', type: 'removed', valueText: '[', index: 5 }, 'value')).rejects.toThrow();
  });

  it.each([
    [192, 500, 400, 292],
    [192, 500, 600, 100],
    [192, 500, -1000, 600],
  ])('dragging from height %i at y %i to y %i gives %i', (start, startY, y, height) => {
    expect(draggedHeight(start, startY, y)).toBe(height);
  });
});
