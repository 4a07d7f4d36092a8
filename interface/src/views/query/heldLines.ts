// Where the output panel gets its lines: an output's own lines when the page has its
// text, or, for an output the host holds, windows of lines fetched as the list scrolls
// (a little beyond the rows in view, so that small scrolls find their lines ready).
import { RowCache } from '../session/rowCache';
import type { HeldOutput, LineWindow } from './queryCalls';

export interface LineSource {
  lineCount: number;
  /** The line's text, or undefined while it is being fetched. */
  line(index: number): string | undefined;
  /** The rows in [from, to] are in view. */
  want(from: number, to: number): void;
  /** Called when more lines have arrived; answers the unsubscribe. */
  subscribe(listener: () => void): () => void;
}

export function textLines(lines: string[]): LineSource {
  return { lineCount: lines.length, line: (index) => lines[index], want: () => {}, subscribe: () => () => {} };
}

/** Lines fetched beyond either side of the rows in view. */
export const FETCH_MARGIN = 200;
/** The most lines the host answers at once. */
export const MAX_FETCH = 2000;

interface Line {
  index: number;
  text: string;
}

export class HeldLines implements LineSource {
  private readonly cache = new RowCache<Line>();
  private readonly listeners = new Set<() => void>();
  private wanted: { from: number; to: number } | null = null;
  private busy = false;
  private closed = false;

  constructor(
    output: HeldOutput,
    private readonly fetchLines: (from: number, count: number) => Promise<LineWindow>,
  ) {
    this.cache.invalidate(output.lineCount);
    this.cache.accept(this.cache.generation, output.lineCount, output.lines.map((text, index) => ({ index, text })));
  }

  get lineCount(): number {
    return this.cache.rowCount;
  }

  line(index: number): string | undefined {
    return this.cache.shownRow(index)?.text;
  }

  want(from: number, to: number): void {
    this.wanted = { from, to };
    void this.pump();
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** The output was replaced: answers still on their way are dropped. */
  close(): void {
    this.closed = true;
    this.listeners.clear();
  }

  // One window at a time, always for the latest rows in view: a fast scroll asks only
  // for where it stopped, not for every place it passed.
  private async pump(): Promise<void> {
    if (this.busy) return;
    this.busy = true;
    try {
      for (;;) {
        if (this.closed || this.wanted === null) return;
        const { from, to } = this.wanted;
        const gap = this.cache.missing(from, to);
        if (gap === null) return;
        const start = Math.max(0, gap.from - FETCH_MARGIN);
        const count = Math.min(MAX_FETCH, gap.from + gap.count + FETCH_MARGIN - start);
        const reply = await this.fetchLines(start, count);
        if (this.closed) return;
        const generation = this.cache.generation;
        this.cache.accept(generation, reply.lineCount, reply.lines.map((text, i) => ({ index: start + i, text })));
        this.cache.trim(from, to);
        for (const listener of this.listeners) listener();
        // Nothing came back for the gap (the output is shorter than thought): stop here.
        if (reply.lines.length === 0) return;
      }
    } catch {
      // The host no longer holds the output (the tab was left): the lines stay blank.
    } finally {
      this.busy = false;
    }
  }
}
