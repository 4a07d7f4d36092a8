import { afterEach, describe, expect, it, vi } from 'vitest';
import { PAGE_SIZE, RETRY_MS, RangePages } from './rangePages';

const range = (from: number, count: number) => Array.from({ length: count }, (_, i) => from + i);

describe('pages of a long answer', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('answers the first page at once and fetches each further page once, when first shown', async () => {
    const fetch = vi.fn(async (from: number, count: number) => range(from, Math.min(count, 450 - from)));
    const changed = vi.fn();
    const pages = new RangePages(450, range(0, PAGE_SIZE), fetch, changed);
    expect(pages.row(5)).toBe(5);
    expect(pages.row(PAGE_SIZE + 1)).toBeUndefined();
    expect(pages.row(PAGE_SIZE + 2)).toBeUndefined();
    await vi.waitFor(() => expect(changed).toHaveBeenCalled());
    expect(fetch.mock.calls).toEqual([[PAGE_SIZE, PAGE_SIZE]]);
    expect(pages.row(PAGE_SIZE + 2)).toBe(PAGE_SIZE + 2);
    pages.row(449);
    await vi.waitFor(() => expect(pages.row(449)).toBe(449));
  });

  it('keeps a short last page the answer held whole, and asks again for a page whose fetch failed', async () => {
    vi.useFakeTimers();
    const fetch = vi.fn((from: number, count: number) =>
      fetch.mock.calls.length === 1 ? Promise.reject(new Error('The host is busy.')) : Promise.resolve(range(from, count)),
    );
    const changed = vi.fn();
    expect(new RangePages(3, range(0, 3), fetch, changed).row(2)).toBe(2);
    const cut = new RangePages(PAGE_SIZE + 10, range(0, PAGE_SIZE + 5), fetch, changed);
    expect(cut.row(PAGE_SIZE + 1)).toBeUndefined();
    await vi.advanceTimersByTimeAsync(RETRY_MS - 1);
    // Not asked again before the pause, even when drawn again.
    expect(cut.row(PAGE_SIZE + 1)).toBeUndefined();
    expect(changed).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(changed).toHaveBeenCalledTimes(1);
    expect(cut.row(PAGE_SIZE + 1)).toBeUndefined();
    await vi.advanceTimersByTimeAsync(0);
    expect(cut.row(PAGE_SIZE + 1)).toBe(PAGE_SIZE + 1);
    expect(fetch.mock.calls).toEqual([
      [PAGE_SIZE, PAGE_SIZE],
      [PAGE_SIZE, PAGE_SIZE],
    ]);
  });
});
