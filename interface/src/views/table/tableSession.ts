// One open table model in the core, seen from the page: the shared view session, plus
// the questions each drawn table asks (its form, a window of its rows, column names)
// and the two changes a user makes (opening or closing a nested value, showing a whole
// big array). The tables are many and small, so each keeps its own rows; the session
// keeps the open state the user changed since the rows were fetched.
//
// A drawn row of a grid can hold several nested tables, each with nested tables of its
// own: asked one by one, a screenful of them took hundreds of calls, one after another
// on the session's queue, and the rows stood empty for seconds. So the asks of every
// table go out together: those made while a call is on its way (or queued) join the
// next call, which answers them all.
import { ViewSession, type SessionSnapshot } from '../session/viewSession';
import type { TableAsk, TableCalls, TableLoaded, TableOpenReply, TableShapeData } from './tableCalls';

export interface TableSnapshot extends SessionSnapshot {
  grid: TableOpenReply['grid'];
  root: TableShapeData | null;
  rootNode: number;
  /** The document the open model shows. */
  documentId: number | null;
  /** Raised by every open, close or "show all". */
  changes: number;
}

export const EMPTY_TABLE: TableSnapshot = {
  status: 'none',
  rowCount: 0,
  generation: 0,
  version: 0,
  error: null,
  grid: null,
  root: null,
  rootNode: 0,
  documentId: null,
  changes: 0,
};

interface Waiting {
  ask: TableAsk;
  answer(loaded: TableLoaded | null): void;
}

export class TableSession extends ViewSession<TableSnapshot> {
  private readonly opened = new Map<string, boolean>();
  private waiting: Waiting[] = [];

  constructor(private readonly calls: TableCalls) {
    super(EMPTY_TABLE, {
      close: (tableId) => calls.close(tableId),
      // The next document's model is opened from the current one, which keeps its markers.
      carriesOnOpen: true,
    });
  }

  open(documentId: number | null): Promise<void> {
    return this.openModel(
      documentId,
      async (carryFrom) => {
        const reply = await this.calls.open({ documentId: documentId as number, ...(carryFrom !== null && { carryFrom }) });
        this.opened.clear();
        return { ...reply, modelId: reply.tableId };
      },
      (reply) => ({ grid: reply.grid, root: reply.root, rootNode: 0, documentId }),
    );
  }

  /** Whether the nested value at `path` shows, as last changed here; undefined when unchanged. */
  openState(path: string): boolean | undefined {
    return this.opened.get(path);
  }

  async toggle(path: string, depth: number): Promise<void> {
    const open = await this.ask((id) => this.calls.toggle(id, path, depth));
    if (open === null) return;
    this.opened.set(path, open);
    this.update({ changes: this.snapshot().changes + 1 });
  }

  async showAll(path: string): Promise<void> {
    await this.ask((id) => this.calls.showAll(id, path));
    this.update({ changes: this.snapshot().changes + 1 });
  }

  /** A table's rows (and its form, when asked); null when the model is gone or the call failed. */
  load(ask: TableAsk): Promise<TableLoaded | null> {
    return new Promise((answer) => {
      this.waiting.push({ ask, answer });
      if (this.waiting.length > 1) return;
      // The first ask of a batch books the call; the batch is taken when the call runs.
      let batch: Waiting[] = [];
      void this.ask((id) => {
        batch = this.waiting;
        this.waiting = [];
        return this.calls.load(
          id,
          batch.map((w) => w.ask),
        );
      }).then((answers) => {
        // Not run at all (no model): the asks waiting get nothing.
        if (answers === null && batch.length === 0) {
          batch = this.waiting;
          this.waiting = [];
        }
        batch.forEach((w, k) => w.answer(answers?.[k] ?? null));
      });
    });
  }

  columns(node: number, from: number, count: number): Promise<string[] | null> {
    return this.ask((id) => this.calls.columns(id, node, from, count));
  }
}
