// One open table model in the core, seen from the page: the shared view session, plus
// the questions each drawn table asks (its form, a window of its rows, column names)
// and the two changes a user makes (opening or closing a nested value, showing a whole
// big array). The tables are many and small, so each keeps its own rows; the session
// keeps the open state the user changed since the rows were fetched.
import { ViewSession, type SessionSnapshot } from '../session/viewSession';
import type { TableCalls, TableOpenReply, TableRef, TableRowData, TableShapeData } from './tableCalls';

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

export class TableSession extends ViewSession<TableSnapshot> {
  private readonly opened = new Map<string, boolean>();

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

  shape(table: TableRef): Promise<TableShapeData | null> {
    return this.ask((id) => this.calls.shape(id, table));
  }

  rows(table: TableRef, from: number, count: number, columnFrom: number, columnCount: number): Promise<TableRowData[] | null> {
    return this.ask((id) => this.calls.rows(id, table, from, count, columnFrom, columnCount));
  }

  columns(node: number, from: number, count: number): Promise<string[] | null> {
    return this.ask((id) => this.calls.columns(id, node, from, count));
  }
}
