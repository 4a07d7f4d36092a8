// One open tree in the core, seen from the page. Every call for the tree goes through
// one queue, so a row window is never fetched while the core is still changing the
// tree's shape, and answers arrive in the order the questions were asked.
import { RowCache } from './rowCache';
import type { CopyWhat, LocateReply, TreeCalls, TreeRowData, ValueKind } from './treeCalls';

export interface TreeSnapshot {
  /** "none": no document to show; "open": the tree is in the core. */
  status: 'none' | 'opening' | 'open' | 'failed';
  rowCount: number;
  hasResults: boolean;
  nodeCount: number;
  depth: number;
  rootKind: ValueKind | null;
  /** Raised by every change of the tree's shape. */
  generation: number;
  /** Raised by every change at all, new rows included. */
  version: number;
  error: string | null;
}

/** The snapshot of a view with no tree (no document, or not opened yet). */
export const EMPTY_SNAPSHOT: TreeSnapshot = {
  status: 'none',
  rowCount: 0,
  hasResults: true,
  nodeCount: 0,
  depth: 0,
  rootKind: null,
  generation: 0,
  version: 0,
  error: null,
};

function message(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class TreeSession {
  readonly cache = new RowCache();
  private treeId: number | null = null;
  private queue: Promise<unknown> = Promise.resolve();
  private disposed = false;
  private state: TreeSnapshot = EMPTY_SNAPSHOT;
  private readonly listeners = new Set<() => void>();
  private wanted: { from: number; to: number } | null = null;
  private pumping = false;
  /** Which `open` is the latest; an older one still queued is skipped. */
  private openTicket = 0;

  constructor(private readonly calls: TreeCalls) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  snapshot = (): TreeSnapshot => this.state;

  get isOpen(): boolean {
    return this.treeId !== null;
  }

  /** Shows `documentId` (or nothing); the expanded containers that still exist stay open. */
  open(documentId: number | null, performanceMode: boolean, query: string): Promise<void> {
    const ticket = ++this.openTicket;
    if (documentId !== null) this.update({ status: this.treeId === null ? 'opening' : this.state.status });
    return this.enqueue(async () => {
      if (ticket !== this.openTicket) return;
      if (documentId === null) {
        await this.closeCurrent();
        this.cache.invalidate(0);
        this.update({ ...EMPTY_SNAPSHOT, generation: this.cache.generation });
        return;
      }
      try {
        const carryFrom = this.treeId ?? undefined;
        const reply = await this.calls.open({
          documentId,
          performanceMode,
          ...(query.trim() !== '' && { query }),
          ...(carryFrom !== undefined && { carryFrom }),
        });
        // The core closed the tree carried from.
        this.treeId = reply.treeId;
        if (this.disposed) {
          await this.closeCurrent();
          return;
        }
        this.cache.invalidate(reply.rowCount);
        this.update({
          status: 'open',
          rowCount: reply.rowCount,
          hasResults: reply.hasResults,
          nodeCount: reply.nodeCount,
          depth: reply.depth,
          rootKind: reply.rootKind,
          generation: this.cache.generation,
          error: null,
        });
        // Rows first: anything the view asks on seeing the new tree queues behind them.
        void this.pump();
      } catch (error) {
        // A carried tree the core no longer knows must not be named again.
        this.treeId = null;
        this.cache.invalidate(0);
        this.update({ ...EMPTY_SNAPSHOT, status: 'failed', error: message(error), generation: this.cache.generation });
      }
    });
  }

  toggle(node: number, expand?: boolean): Promise<number> {
    return this.reshape(async (id) => {
      const reply = await this.calls.toggle(id, node, expand);
      return { rowCount: reply.rowCount, result: reply.row };
    }, -1);
  }

  setQuery(query: string): Promise<boolean> {
    return this.reshape(async (id) => {
      const reply = await this.calls.setQuery(id, query);
      this.state = { ...this.state, hasResults: reply.hasResults };
      return { rowCount: reply.rowCount, result: reply.hasResults };
    }, true);
  }

  setMode(performanceMode: boolean): Promise<void> {
    return this.reshape(async (id) => ({ rowCount: (await this.calls.setMode(id, performanceMode)).rowCount, result: undefined }), undefined);
  }

  expandAll(): Promise<void> {
    return this.reshape(async (id) => ({ rowCount: (await this.calls.expandAll(id)).rowCount, result: undefined }), undefined);
  }

  collapseAll(): Promise<void> {
    return this.reshape(async (id) => ({ rowCount: (await this.calls.collapseAll(id)).rowCount, result: undefined }), undefined);
  }

  /** Finds a path's node and row; with `expand`, opens the way to it (and the node itself). */
  locate(path: string, expand = false): Promise<LocateReply | null> {
    if (!expand) return this.ask((id) => this.calls.locate(id, path, false));
    return this.reshape(async (id) => {
      const reply = await this.calls.locate(id, path, true);
      return { rowCount: typeof reply.rowCount === 'number' ? reply.rowCount : null, result: reply };
    }, null);
  }

  copy(node: number, what: CopyWhat): Promise<string> {
    return this.enqueue(async () => {
      if (this.treeId === null) throw new Error('Unknown tree');
      return this.calls.copy(this.treeId, node, what);
    });
  }

  /** The rows in [from, to] are in view (with their margin): fetch what is missing. */
  want(from: number, to: number): void {
    this.wanted = { from, to };
    void this.pump();
  }

  /** The current row at `index`, fetched first when needed; undefined when there is none. */
  async rowAt(index: number): Promise<TreeRowData | undefined> {
    if (index < 0 || index >= this.cache.rowCount) return undefined;
    const held = this.cache.freshRow(index);
    if (held) return held;
    await this.enqueue(() => this.fetch(index, index));
    return this.cache.freshRow(index);
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.openTicket++;
    this.listeners.clear();
    void this.enqueue(() => this.closeCurrent());
  }

  /** The tree's id, for a best-effort close when the page goes away. */
  get currentTreeId(): number | null {
    return this.treeId;
  }

  private enqueue<T>(task: () => Promise<T>): Promise<T> {
    const run = this.queue.then(task, task);
    this.queue = run.catch(() => undefined);
    return run;
  }

  private ask<T>(task: (treeId: number) => Promise<T>): Promise<T | null> {
    return this.enqueue(async () => {
      if (this.treeId === null || this.disposed) return null;
      try {
        return await task(this.treeId);
      } catch (error) {
        this.failed(error);
        return null;
      }
    });
  }

  /** A call that changes the tree's shape; `rowCount: null` means ask for it again. */
  private reshape<T>(task: (treeId: number) => Promise<{ rowCount: number | null; result: T }>, fallback: T): Promise<T> {
    return this.enqueue(async () => {
      if (this.treeId === null || this.disposed) return fallback;
      try {
        const { rowCount, result } = await task(this.treeId);
        let count = rowCount;
        if (count === null) count = (await this.calls.rows(this.treeId, 0, 0)).rowCount;
        this.cache.invalidate(count);
        this.update({ rowCount: count, generation: this.cache.generation, error: null });
        void this.pump();
        return result;
      } catch (error) {
        this.failed(error);
        return fallback;
      }
    });
  }

  private async pump(): Promise<void> {
    if (this.pumping) return;
    this.pumping = true;
    try {
      // Each round fetches what the latest window lacks; scrolling on meanwhile only
      // moves the window the next round looks at.
      for (;;) {
        const window = this.wanted;
        if (!window || this.treeId === null || this.disposed) return;
        const gap = this.cache.missing(window.from, window.to);
        if (!gap) return;
        const generation = this.cache.generation;
        await this.enqueue(() => this.fetch(gap.from, gap.from + gap.count - 1));
        if (this.state.status !== 'open') return;
        // Nothing came (the core failed, or answered no rows): do not ask again at once.
        if (generation === this.cache.generation && this.cache.missing(gap.from, gap.from) !== null) return;
      }
    } finally {
      this.pumping = false;
    }
  }

  private async fetch(from: number, to: number): Promise<void> {
    if (this.treeId === null || this.disposed) return;
    const generation = this.cache.generation;
    const gap = this.cache.missing(from, to);
    if (!gap) return;
    try {
      const reply = await this.calls.rows(this.treeId, gap.from, gap.count);
      const before = this.cache.generation;
      if (this.cache.accept(generation, reply.rowCount, reply.rows)) {
        if (this.wanted) this.cache.trim(this.wanted.from, this.wanted.to);
        this.update(
          before === this.cache.generation
            ? {}
            : { rowCount: this.cache.rowCount, generation: this.cache.generation },
        );
      }
    } catch (error) {
      this.failed(error);
    }
  }

  private async closeCurrent(): Promise<void> {
    const id = this.treeId;
    this.treeId = null;
    if (id !== null) await this.calls.close(id).catch(() => {});
  }

  private failed(error: unknown): void {
    this.update({ error: message(error) });
  }

  private update(patch: Partial<TreeSnapshot>): void {
    this.state = { ...this.state, ...patch, version: this.state.version + 1 };
    for (const listener of this.listeners) listener();
  }
}
