// One open tree in the core, seen from the page: the shared view session, plus the
// calls that change the tree's shape (toggle, query, limits, expand or collapse all)
// and the questions about it (locate, copy).
import { ViewSession, type SessionSnapshot } from '../session/viewSession';
import type { CopyWhat, LocateReply, TreeCalls, TreeRowData, ValueKind } from './treeCalls';

export interface TreeSnapshot extends SessionSnapshot {
  hasResults: boolean;
  nodeCount: number;
  depth: number;
  rootKind: ValueKind | null;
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

export class TreeSession extends ViewSession<TreeSnapshot, TreeRowData> {
  constructor(private readonly calls: TreeCalls) {
    super(EMPTY_SNAPSHOT, {
      close: (treeId) => calls.close(treeId),
      rows: (treeId, from, count) => calls.rows(treeId, from, count),
      // The next document's tree is opened from the current one, which keeps its open branches.
      carriesOnOpen: true,
    });
  }

  /** Shows `documentId` (or nothing); the expanded containers that still exist stay open. */
  open(documentId: number | null, performanceMode: boolean, query: string): Promise<void> {
    return this.openModel(
      documentId,
      async (carryFrom) => {
        const reply = await this.calls.open({
          documentId: documentId as number,
          performanceMode,
          ...(query.trim() !== '' && { query }),
          ...(carryFrom !== null && { carryFrom }),
        });
        return { ...reply, modelId: reply.treeId };
      },
      (reply) => ({ hasResults: reply.hasResults, nodeCount: reply.nodeCount, depth: reply.depth, rootKind: reply.rootKind }),
    );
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
      this.update({ hasResults: reply.hasResults });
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
      if (this.modelId === null) throw new Error('Unknown tree');
      return this.calls.copy(this.modelId, node, what);
    });
  }
}
