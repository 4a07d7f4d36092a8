// The core calls behind the table view. The core keeps the table model (the forms of
// the tables, the grids' key unions, the open state); the page asks for one table at a
// time and only for the rows it draws.
import { core, type CoreClient } from '../../bridge/core';

export type TableForm = 'grid' | 'collapsed' | 'list' | 'object' | 'value';
export type CellKind = 'object' | 'array' | 'string' | 'number' | 'boolean' | 'null';

export interface TableShapeData {
  form: TableForm;
  /** Elements or members. */
  total: number;
  /** Rows listed: fewer than `total` for a deep list showing its first rows. */
  rows: number;
  limited: boolean;
  /** Grids: the size of the key union. */
  columns: number;
  /** Grids: the names of the first columns drawn. */
  columnNames: string[];
}

export interface CellData {
  node: number;
  kind: CellKind;
  /** A grid row without this key. */
  missing?: boolean;
  /** Containers: members or elements, whether the nested table shows, and its table path. */
  count?: number;
  open?: boolean;
  path?: string;
  /** Primitives: the value text (strings between double quotes). */
  text?: string;
  /** Strings: length in UTF-16 units; clamped past 48; cut when `text` stops short. */
  length?: number;
  clamped?: boolean;
  cut?: boolean;
}

export interface TableRowData {
  index: number;
  key?: string;
  cells: CellData[];
}

export interface TableOpenReply {
  tableId: number;
  /** Set when the root is an array of objects: the numbers the first banner names. */
  grid: { columns: number; rows: number } | null;
  root: TableShapeData;
}

export interface TableRef {
  node: number;
  path: string;
  depth: number;
}

/** What one drawn table asks: its rows [from, from + count) in a column window, and its form when `shape`. */
export interface TableAsk extends TableRef {
  shape?: boolean;
  from: number;
  count: number;
  columnFrom: number;
  columnCount: number;
}

export interface TableLoaded {
  shape?: TableShapeData;
  rows: TableRowData[];
}

export interface TableCalls {
  open(args: { documentId: number; carryFrom?: number }): Promise<TableOpenReply>;
  /** Several tables' asks in one call, answered in the same order. */
  load(tableId: number, tables: TableAsk[]): Promise<TableLoaded[]>;
  columns(tableId: number, node: number, from: number, count: number): Promise<string[]>;
  toggle(tableId: number, path: string, depth: number): Promise<boolean>;
  showAll(tableId: number, path: string): Promise<void>;
  close(tableId: number): Promise<void>;
}

export function createTableCalls(client: CoreClient = core): TableCalls {
  return {
    open: (args) => client.call<TableOpenReply>('table_open', { ...args }),
    load: async (tableId, tables) => (await client.call<{ tables: TableLoaded[] }>('table_load', { tableId, tables })).tables,
    columns: async (tableId, node, from, count) =>
      (await client.call<{ names: string[] }>('table_columns', { tableId, node, from, count })).names,
    toggle: async (tableId, path, depth) => (await client.call<{ open: boolean }>('table_toggle', { tableId, path, depth })).open,
    showAll: async (tableId, path) => {
      await client.call('table_show_all', { tableId, path });
    },
    close: async (tableId) => {
      await client.call('table_close', { tableId });
    },
  };
}

export const tableCalls: TableCalls = createTableCalls();
