// The core calls behind the tree view. The core keeps the tree model (expanded set,
// limits, query) per open tree; the page only asks for windows of rows.
import { core, type CoreClient } from '../../bridge/core';

export type ValueKind = 'object' | 'array' | 'string' | 'number' | 'boolean' | 'null';

export interface TreeRowData {
  node: number;
  index: number;
  keyName: string;
  path: string;
  level: number;
  kind: ValueKind;
  isComplex: boolean;
  isExpanded: boolean;
  childCount: number;
  truncated: boolean;
  matchesSearch: boolean;
  valueText: string;
}

export interface TreeOpenReply {
  treeId: number;
  rowCount: number;
  hasResults: boolean;
  nodeCount: number;
  depth: number;
  rootKind: ValueKind;
}

export interface TreeRowsReply {
  rowCount: number;
  rows: TreeRowData[];
}

export interface LocateReply {
  found: boolean;
  node: number;
  row: number;
  /** The node's kind, or "undefined" when the path names nothing. */
  kind: string;
  /** The first shown row's kind, or "undefined" when no row is shown. */
  firstRowKind: string;
  /** The number of shown rows after the call (opening the way changes it). */
  rowCount?: number;
}

export interface BreadcrumbStep {
  label: string;
  path: string;
}

export type CopyWhat = 'value' | 'snippet';

export interface TreeCalls {
  open(args: { documentId: number; performanceMode: boolean; query?: string; carryFrom?: number }): Promise<TreeOpenReply>;
  rows(treeId: number, from: number, count: number): Promise<TreeRowsReply>;
  toggle(treeId: number, node: number, expand?: boolean): Promise<{ rowCount: number; row: number }>;
  setQuery(treeId: number, query: string): Promise<{ rowCount: number; hasResults: boolean }>;
  setMode(treeId: number, performanceMode: boolean): Promise<{ rowCount: number }>;
  expandAll(treeId: number): Promise<{ rowCount: number }>;
  collapseAll(treeId: number): Promise<{ rowCount: number }>;
  locate(treeId: number, path: string, expand?: boolean): Promise<LocateReply>;
  copy(treeId: number, node: number, what: CopyWhat): Promise<string>;
  breadcrumb(path: string): Promise<BreadcrumbStep[]>;
  close(treeId: number): Promise<void>;
}

export function createTreeCalls(client: CoreClient = core): TreeCalls {
  return {
    open: (args) => client.call<TreeOpenReply>('tree_open', { ...args }),
    rows: (treeId, from, count) => client.call<TreeRowsReply>('tree_rows', { treeId, from, count }),
    toggle: (treeId, node, expand) =>
      client.call('tree_toggle', expand === undefined ? { treeId, node } : { treeId, node, expand }),
    setQuery: (treeId, query) => client.call('tree_set_query', { treeId, query }),
    setMode: (treeId, performanceMode) => client.call('tree_set_mode', { treeId, performanceMode }),
    expandAll: (treeId) => client.call('tree_expand_all', { treeId }),
    collapseAll: (treeId) => client.call('tree_collapse_all', { treeId }),
    locate: (treeId, path, expand) => client.call<LocateReply>('tree_locate', { treeId, path, expand: expand === true }),
    copy: async (treeId, node, what) => (await client.call<{ text: string }>('tree_copy', { treeId, node, what })).text,
    breadcrumb: async (path) => (await client.call<{ steps: BreadcrumbStep[] }>('tree_breadcrumb', { path })).steps,
    close: async (treeId) => {
      await client.call('tree_close', { treeId });
    },
  };
}

export const treeCalls: TreeCalls = createTreeCalls();
