// The differences of one comparison, a page at a time: the comparison answers the first
// page, and the rest is fetched from the host as it scrolls into view, so a hundred
// thousand differences never cross to the page at once.
import type { DiffEntry } from './diffCalls';

export const PAGE_SIZE = 200;

export type FetchPage = (from: number, count: number) => Promise<DiffEntry[]>;

export class DiffPages {
  private pages = new Map<number, DiffEntry[]>();
  private asked = new Set<number>();

  constructor(
    readonly total: number,
    first: DiffEntry[],
    private readonly fetch: FetchPage,
    private readonly changed: () => void,
  ) {
    for (let page = 0; page * PAGE_SIZE < first.length; page++) {
      const part = first.slice(page * PAGE_SIZE, (page + 1) * PAGE_SIZE);
      if (part.length === PAGE_SIZE || page * PAGE_SIZE + part.length === total) this.pages.set(page, part);
    }
  }

  /** The entry at `index`, or undefined while its page is on its way (asked for here). */
  entry(index: number): DiffEntry | undefined {
    const page = Math.floor(index / PAGE_SIZE);
    const held = this.pages.get(page);
    if (held) return held[index - page * PAGE_SIZE];
    if (!this.asked.has(page)) {
      this.asked.add(page);
      this.fetch(page * PAGE_SIZE, PAGE_SIZE).then(
        (entries) => {
          this.pages.set(page, entries);
          this.changed();
        },
        // The comparison was overtaken (its texts released): a newer one replaces these pages.
        () => {},
      );
    }
    return undefined;
  }
}
