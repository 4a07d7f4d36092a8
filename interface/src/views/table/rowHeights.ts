// Row offsets for a windowed list whose rows are mostly of one height: every row is
// assumed `estimate` pixels high until it is drawn and measured, and only the rows that
// differ are remembered (an opened nested table, an expanded string). Offsets are the
// estimate times the index plus the differences before it, so a list of a million rows
// costs only what its unusual rows cost.
export class RowHeights {
  private indices: number[] = [];
  private deltas: number[] = [];
  /** prefix[k]: the sum of deltas[0..k-1]; rebuilt after a change. */
  private prefix: number[] = [0];
  private dirty = false;

  constructor(
    public count: number,
    readonly estimate: number,
  ) {}

  /** Records a drawn row's height; answers how far the rows after it moved. */
  set(index: number, height: number): number {
    const delta = height - this.estimate;
    const at = this.search(index);
    const had = at < this.indices.length && this.indices[at] === index;
    const before = had ? this.deltas[at] : 0;
    if (before === delta) return 0;
    if (delta === 0) {
      this.indices.splice(at, 1);
      this.deltas.splice(at, 1);
    } else if (had) {
      this.deltas[at] = delta;
    } else {
      this.indices.splice(at, 0, index);
      this.deltas.splice(at, 0, delta);
    }
    this.dirty = true;
    return delta - before;
  }

  /** The top of row `index` (the total height for `count`). */
  offset(index: number): number {
    this.rebuild();
    return index * this.estimate + this.prefix[this.search(index)];
  }

  height(index: number): number {
    const at = this.search(index);
    return this.estimate + (at < this.indices.length && this.indices[at] === index ? this.deltas[at] : 0);
  }

  get total(): number {
    return this.offset(this.count);
  }

  /** The row under the vertical position `y` (clamped to the rows there are). */
  indexAt(y: number): number {
    if (this.count <= 0) return 0;
    let low = 0;
    let high = this.count - 1;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (this.offset(mid) <= y) low = mid;
      else high = mid - 1;
    }
    return low;
  }

  /** The rows to draw for a view of `viewport` pixels at `top`, with `overscan` more on each side. */
  window(top: number, viewport: number, overscan: number): { first: number; last: number } {
    if (this.count <= 0) return { first: 0, last: -1 };
    const first = Math.max(0, this.indexAt(Math.max(0, top)) - overscan);
    const last = Math.min(this.count - 1, this.indexAt(top + Math.max(0, viewport - 1)) + overscan);
    return { first, last };
  }

  /** The first stored index at or after `index`. */
  private search(index: number): number {
    let low = 0;
    let high = this.indices.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (this.indices[mid] < index) low = mid + 1;
      else high = mid;
    }
    return low;
  }

  private rebuild(): void {
    if (!this.dirty) return;
    this.prefix = [0];
    for (let k = 0; k < this.deltas.length; k++) this.prefix.push(this.prefix[k] + this.deltas[k]);
    this.dirty = false;
  }
}
