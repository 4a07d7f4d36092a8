// The node graph's diagram in the core, seen from the page: the shared view session
// opens it by document id (closing the previous document's) and asks the searches.
import { ViewSession, type SessionSnapshot } from '../session/viewSession';
import type { CardData, GraphEdgeData, NodeGraphCalls } from './nodeGraphCalls';

export interface NodeGraphSnapshot extends SessionSnapshot {
  cards: CardData[];
  edges: GraphEdgeData[];
  totalCards: number;
  partial: boolean;
}

export const EMPTY_GRAPH: NodeGraphSnapshot = {
  status: 'none',
  rowCount: 0,
  generation: 0,
  version: 0,
  error: null,
  cards: [],
  edges: [],
  totalCards: 0,
  partial: false,
};

export class NodeGraphSession extends ViewSession<NodeGraphSnapshot> {
  constructor(private readonly calls: NodeGraphCalls) {
    super(EMPTY_GRAPH, { close: (graphId) => calls.close(graphId) });
  }

  /** Shows `documentId`'s diagram, or nothing for null. */
  open(documentId: number | null): Promise<void> {
    return this.openModel(
      documentId,
      async () => {
        const reply = await this.calls.open(documentId as number);
        return { ...reply, modelId: reply.graphId };
      },
      (reply) => ({ cards: reply.cards, edges: reply.edges, totalCards: reply.totalCards, partial: reply.partial }),
    );
  }

  /** The ids of the cards `query` marks; none for a blank query or when there is no diagram. */
  async search(query: string): Promise<string[]> {
    if (query.trim() === '') return [];
    return (await this.ask((graphId) => this.calls.search(graphId, query))) ?? [];
  }
}
