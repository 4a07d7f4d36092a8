// The rows of one view model that the page has fetched, by display index. Every change
// of the model's shape (a tree's toggle or query, a table's sort, a new document) starts
// a new generation: the rows fetched before are kept only to be drawn until the first
// answer of the new generation arrives, so the list does not blink while it refills,
// and an answer for an older generation is dropped.

/** A row as the core answers it: its display index comes with it. */
export interface IndexedRow {
  index: number;
}

/** The most rows kept around the window in view; far rows are fetched again when needed. */
export const CACHE_LIMIT = 4000;

export interface RowSpan {
  from: number;
  count: number;
}

export class RowCache<Row extends IndexedRow = IndexedRow> {
  private generationValue = 0;
  private count = 0;
  private fresh = new Map<number, Row>();
  private stale = new Map<number, Row>();

  get generation(): number {
    return this.generationValue;
  }

  get rowCount(): number {
    return this.count;
  }

  /** The model changed shape; `rowCount` is its new number of rows. */
  invalidate(rowCount: number): void {
    this.generationValue++;
    for (const [index, row] of this.fresh) this.stale.set(index, row);
    this.fresh = new Map();
    this.setRowCount(rowCount);
  }

  /** The row at `index` of the current generation, if fetched. */
  freshRow(index: number): Row | undefined {
    return this.fresh.get(index);
  }

  /** What to draw at `index`: the current row, else the one drawn there before the last change. */
  shownRow(index: number): Row | undefined {
    return this.fresh.get(index) ?? this.stale.get(index);
  }

  /** The smallest span covering every index in [from, to] that has no current row. */
  missing(from: number, to: number): RowSpan | null {
    const last = Math.min(to, this.count - 1);
    let first = Math.max(0, from);
    while (first <= last && this.fresh.has(first)) first++;
    if (first > last) return null;
    let end = last;
    while (end > first && this.fresh.has(end)) end--;
    return { from: first, count: end - first + 1 };
  }

  /**
   * Takes an answer fetched in `generation`; false when the model has changed since. The
   * answer's row count is the core's word on the current shape.
   */
  accept(generation: number, rowCount: number, rows: readonly Row[]): boolean {
    if (generation !== this.generationValue) return false;
    // A count that disagrees means the rows held belong to another shape: only these stay.
    if (rowCount !== this.count) this.invalidate(rowCount);
    this.stale.clear();
    for (const row of rows) if (row.index >= 0 && row.index < this.count) this.fresh.set(row.index, row);
    return true;
  }

  /** Forgets current rows far from [from, to] once more than `limit` are held. */
  trim(from: number, to: number, limit = CACHE_LIMIT): void {
    if (this.fresh.size <= limit) return;
    const margin = Math.max(0, Math.floor((limit - (to - from + 1)) / 2));
    for (const index of this.fresh.keys()) {
      if (index < from - margin || index > to + margin) this.fresh.delete(index);
    }
  }

  private setRowCount(rowCount: number): void {
    this.count = Math.max(0, rowCount);
    for (const index of this.stale.keys()) if (index >= this.count) this.stale.delete(index);
  }
}
