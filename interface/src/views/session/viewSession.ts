// One view's model of one document in the core, seen from the page: the tree's rows,
// a table's pages, a graph's layout. The view opens its model by document id; the core
// keeps it until the view closes it, opens the next document's model, or the page goes.
//
// Every call for the model goes through one queue, so a window of rows is never fetched
// while the core is still changing the model's shape, and answers arrive in the order
// the questions were asked. Views whose model is a long list fetch windows of rows
// (`want`, `rowAt`) into the row cache; the others just open and ask.
import { RowCache, type IndexedRow } from './rowCache';

export type SessionStatus = 'none' | 'opening' | 'open' | 'failed';

export interface SessionSnapshot {
  /** "none": no document to show; "open": the model is in the core. */
  status: SessionStatus;
  rowCount: number;
  /** Raised by every change of the model's shape. */
  generation: number;
  /** Raised by every change at all, new rows included. */
  version: number;
  error: string | null;
}

export const EMPTY_SESSION: SessionSnapshot = { status: 'none', rowCount: 0, generation: 0, version: 0, error: null };

export interface RowsReply<Row> {
  rowCount: number;
  rows: Row[];
}

/** What every view model answers on opening: its id in the core, and its rows if it has any. */
export interface OpenedModel {
  modelId: number;
  rowCount?: number;
}

export interface ModelCalls<Row> {
  close(modelId: number): Promise<void>;
  /** A window of rows; absent for models that are not lists. */
  rows?(modelId: number, from: number, count: number): Promise<RowsReply<Row>>;
  /**
   * True when opening the next document's model names the model it replaces and the
   * core closes that one itself (carrying what it can, such as a tree's open branches).
   */
  carriesOnOpen?: boolean;
}

function message(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class ViewSession<S extends SessionSnapshot, Row extends IndexedRow = IndexedRow> {
  readonly cache = new RowCache<Row>();
  protected modelId: number | null = null;
  protected disposed = false;
  private queue: Promise<unknown> = Promise.resolve();
  private state: S;
  private readonly listeners = new Set<() => void>();
  private wanted: { from: number; to: number } | null = null;
  private pumping = false;
  /** Which `open` is the latest; an older one still queued is skipped. */
  private openTicket = 0;

  constructor(
    private readonly empty: S,
    private readonly model: ModelCalls<Row>,
  ) {
    this.state = empty;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  snapshot = (): S => this.state;

  get isOpen(): boolean {
    return this.modelId !== null;
  }

  /** The model's id, for a best-effort close when the page goes away. */
  get currentModelId(): number | null {
    return this.modelId;
  }

  /**
   * Shows `documentId`'s model (or nothing, for null). `opener` opens it in the core,
   * told the model it replaces; `opened` turns the answer into the snapshot's fields.
   */
  protected openModel<R extends OpenedModel>(
    documentId: number | null,
    opener: (replacing: number | null) => Promise<R>,
    opened: (reply: R) => Partial<S>,
  ): Promise<void> {
    const ticket = ++this.openTicket;
    if (documentId !== null) this.update({ status: this.modelId === null ? 'opening' : this.state.status } as Partial<S>);
    return this.enqueue(async () => {
      if (ticket !== this.openTicket) return;
      if (documentId === null) {
        await this.closeCurrent();
        this.cache.invalidate(0);
        this.update({ ...this.empty, generation: this.cache.generation });
        return;
      }
      const replacing = this.modelId;
      try {
        const reply = await opener(replacing);
        if (this.model.carriesOnOpen) this.modelId = null;
        else await this.closeCurrent();
        this.modelId = reply.modelId;
        if (this.disposed) {
          await this.closeCurrent();
          return;
        }
        this.cache.invalidate(reply.rowCount ?? 0);
        this.update({
          ...opened(reply),
          status: 'open',
          rowCount: this.cache.rowCount,
          generation: this.cache.generation,
          error: null,
        });
        // Rows first: anything the view asks on seeing the new model queues behind them.
        void this.pump();
      } catch (error) {
        // A replaced model the core may have closed must not be named again.
        if (this.model.carriesOnOpen) this.modelId = null;
        else await this.closeCurrent();
        this.cache.invalidate(0);
        this.update({ ...this.empty, status: 'failed', error: message(error), generation: this.cache.generation });
      }
    });
  }

  /** The rows in [from, to] are in view (with their margin): fetch what is missing. */
  want(from: number, to: number): void {
    this.wanted = { from, to };
    void this.pump();
  }

  /** The current row at `index`, fetched first when needed; undefined when there is none. */
  async rowAt(index: number): Promise<Row | undefined> {
    if (index < 0 || index >= this.cache.rowCount) return undefined;
    const held = this.cache.freshRow(index);
    if (held) return held;
    await this.enqueue(() => this.fetch(index, index));
    return this.cache.freshRow(index);
  }

  /** The view went: its model is closed once the calls before have run. */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.openTicket++;
    this.listeners.clear();
    void this.enqueue(() => this.closeCurrent());
  }

  /** The page is going away: close the model now, without waiting for the queue. */
  closeNow(): void {
    const id = this.modelId;
    if (id !== null) this.model.close(id).catch(() => {});
  }

  protected enqueue<T>(task: () => Promise<T>): Promise<T> {
    const run = this.queue.then(task, task);
    this.queue = run.catch(() => undefined);
    return run;
  }

  /** A question about the open model; `null` when there is none or the call failed. */
  protected ask<T>(task: (modelId: number) => Promise<T>): Promise<T | null> {
    return this.enqueue(async () => {
      if (this.modelId === null || this.disposed) return null;
      try {
        return await task(this.modelId);
      } catch (error) {
        this.failed(error);
        return null;
      }
    });
  }

  /** A call that changes the model's shape; `rowCount: null` means ask for it again. */
  protected reshape<T>(task: (modelId: number) => Promise<{ rowCount: number | null; result: T }>, fallback: T): Promise<T> {
    return this.enqueue(async () => {
      if (this.modelId === null || this.disposed) return fallback;
      try {
        const { rowCount, result } = await task(this.modelId);
        let count = rowCount;
        if (count === null) count = this.model.rows ? (await this.model.rows(this.modelId, 0, 0)).rowCount : 0;
        this.cache.invalidate(count);
        this.update({ rowCount: count, generation: this.cache.generation, error: null } as Partial<S>);
        void this.pump();
        return result;
      } catch (error) {
        this.failed(error);
        return fallback;
      }
    });
  }

  protected update(patch: Partial<S>): void {
    this.state = { ...this.state, ...patch, version: this.state.version + 1 };
    for (const listener of this.listeners) listener();
  }

  private async pump(): Promise<void> {
    if (this.pumping || !this.model.rows) return;
    this.pumping = true;
    try {
      // Each round fetches what the latest window lacks; scrolling on meanwhile only
      // moves the window the next round looks at.
      for (;;) {
        const window = this.wanted;
        if (!window || this.modelId === null || this.disposed) return;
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
    if (this.modelId === null || this.disposed || !this.model.rows) return;
    const generation = this.cache.generation;
    const gap = this.cache.missing(from, to);
    if (!gap) return;
    try {
      const reply = await this.model.rows(this.modelId, gap.from, gap.count);
      const before = this.cache.generation;
      if (this.cache.accept(generation, reply.rowCount, reply.rows)) {
        if (this.wanted) this.cache.trim(this.wanted.from, this.wanted.to);
        this.update(
          (before === this.cache.generation
            ? {}
            : { rowCount: this.cache.rowCount, generation: this.cache.generation }) as Partial<S>,
        );
      }
    } catch (error) {
      this.failed(error);
    }
  }

  private async closeCurrent(): Promise<void> {
    const id = this.modelId;
    this.modelId = null;
    if (id !== null) await this.model.close(id).catch(() => {});
  }

  private failed(error: unknown): void {
    this.update({ error: message(error) } as Partial<S>);
  }
}
