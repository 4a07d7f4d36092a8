// The core calls behind the node graph view. The core builds the capped diagram of a
// stored document (cards, rows, table cells, connection points, edges) and keeps it
// under a model id, so that a search only names the model and the query.
import { core, type CoreClient } from '../../bridge/core';

export type ValueType = 'null' | 'string' | 'number' | 'boolean';

/** A primitive value, a nested one with its connection point, or (in a table) nothing. */
export interface GraphCell {
  kind: 'empty' | 'primitive' | 'nested';
  /** Primitive: the value text as the card shows it (a string between double quotes). */
  valueText?: string;
  valueType?: ValueType;
  /** The string was longer than the card shows. */
  truncated?: boolean;
  /** Nested: members or elements of the value. */
  childCount?: number;
  handleId?: string;
}

export interface GraphRow extends GraphCell {
  kind: 'primitive' | 'nested';
  /** The whole key (bounded), for the tooltip. */
  key: string;
  /** The key as the card shows it, clamped. */
  keyShown: string;
}

export interface GraphColumn {
  name: string;
  shown: string;
}

export interface GraphTableRow {
  rowKey: string;
  rowKeyShown: string;
  cells: GraphCell[];
}

interface CardBase {
  id: string;
  path: string;
  width: number;
  height: number;
  extraRows: number;
}

export interface ObjectCardData extends CardBase {
  kind: 'object';
  rows: GraphRow[];
}

export interface TableCardData extends CardBase {
  kind: 'table';
  columns: GraphColumn[];
  extraColumns: number;
  tableRows: GraphTableRow[];
}

export type CardData = ObjectCardData | TableCardData;

export interface GraphEdgeData {
  id: string;
  source: string;
  sourceHandle: string;
  target: string;
}

export interface NodeGraphReply {
  graphId: number;
  /** Cards the whole document would need without the caps. */
  totalCards: number;
  partial: boolean;
  cards: CardData[];
  edges: GraphEdgeData[];
}

export interface NodeGraphCalls {
  open(documentId: number): Promise<NodeGraphReply>;
  /** The ids of the cards the query marks, in card order. */
  search(graphId: number, query: string): Promise<string[]>;
  close(graphId: number): Promise<void>;
}

export function createNodeGraphCalls(client: CoreClient = core): NodeGraphCalls {
  return {
    open: (documentId) => client.call<NodeGraphReply>('node_graph_open', { documentId }),
    search: async (graphId, query) =>
      (await client.call<{ matches: string[] }>('node_graph_search', { graphId, query })).matches,
    close: async (graphId) => {
      await client.call('node_graph_close', { graphId });
    },
  };
}

export const nodeGraphCalls: NodeGraphCalls = createNodeGraphCalls();
