// The rows of one long answer (a comparison's differences, a validation's errors), a
// page at a time: the answer carries the first page, and the rest is fetched from the
// host as it scrolls into view, so a hundred thousand rows never cross to the page at once.

export const PAGE_SIZE = 200;

/** How long a page whose fetch failed waits before the rows in view ask for it again. */
export const RETRY_MS = 1000;

export type FetchPage<T> = (from: number, count: number) => Promise<T[]>;

export class RangePages<T> {
  private pages = new Map<number, T[]>();
  private asked = new Set<number>();

  constructor(
    readonly total: number,
    first: T[],
    private readonly fetch: FetchPage<T>,
    private readonly changed: () => void,
  ) {
    for (let page = 0; page * PAGE_SIZE < first.length; page++) {
      const part = first.slice(page * PAGE_SIZE, (page + 1) * PAGE_SIZE);
      if (part.length === PAGE_SIZE || page * PAGE_SIZE + part.length === total) this.pages.set(page, part);
    }
  }

  /** The row at `index`, or undefined while its page is on its way (asked for here). */
  row(index: number): T | undefined {
    const page = Math.floor(index / PAGE_SIZE);
    const held = this.pages.get(page);
    if (held) return held[index - page * PAGE_SIZE];
    if (!this.asked.has(page)) {
      this.asked.add(page);
      this.fetch(page * PAGE_SIZE, PAGE_SIZE).then(
        (rows) => {
          this.pages.set(page, rows);
          this.changed();
        },
        // Mostly a newer answer overtook this one (its texts released) and replaces these
        // pages; otherwise the rows in view ask again a moment later, or when scrolled.
        () => {
          setTimeout(() => {
            this.asked.delete(page);
            this.changed();
          }, RETRY_MS);
        },
      );
    }
    return undefined;
  }
}
