import { describe, expect, it, vi } from 'vitest';
import type { DiffEntry } from './diffCalls';
import { DiffPages, PAGE_SIZE } from './diffPages';

const entry = (i: number): DiffEntry => ({ path: `[${i}]`, type: 'added', value: i });
const range = (from: number, count: number) => Array.from({ length: count }, (_, i) => entry(from + i));

describe('difference pages', () => {
  it('answers the first page at once and fetches each further page once, when first shown', async () => {
    const fetch = vi.fn(async (from: number, count: number) => range(from, Math.min(count, 450 - from)));
    const changed = vi.fn();
    const pages = new DiffPages(450, range(0, PAGE_SIZE), fetch, changed);
    expect(pages.entry(5)).toEqual(entry(5));
    expect(pages.entry(PAGE_SIZE + 1)).toBeUndefined();
    expect(pages.entry(PAGE_SIZE + 2)).toBeUndefined();
    await vi.waitFor(() => expect(changed).toHaveBeenCalled());
    expect(fetch.mock.calls).toEqual([[PAGE_SIZE, PAGE_SIZE]]);
    expect(pages.entry(PAGE_SIZE + 2)).toEqual(entry(PAGE_SIZE + 2));
    pages.entry(449);
    await vi.waitFor(() => expect(pages.entry(449)).toEqual(entry(449)));
  });

  it('keeps a short last page the comparison answered whole, and shrugs off a failed fetch', async () => {
    const fetch = vi.fn(() => Promise.reject(new Error('The host no longer holds that text.')));
    const pages = new DiffPages(3, range(0, 3), fetch, () => {});
    expect(pages.entry(2)).toEqual(entry(2));
    const cut = new DiffPages(PAGE_SIZE + 10, range(0, PAGE_SIZE + 5), fetch, () => {});
    expect(cut.entry(PAGE_SIZE + 1)).toBeUndefined();
    await Promise.resolve();
    expect(fetch).toHaveBeenCalledTimes(1);
  });
});
