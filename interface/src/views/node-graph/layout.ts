// Left-to-right layered layout of the cards: each card is a node of its declared
// size, each edge joins two cards (connection points are left to the drawing).
import dagre from '@dagrejs/dagre';
import type { CardData, GraphEdgeData } from './nodeGraphCalls';

export const LAYOUT_SETTINGS = {
  rankdir: 'LR',
  nodesep: 36,
  ranksep: 80,
  edgesep: 16,
  marginx: 24,
  marginy: 24,
} as const;

export interface Point {
  x: number;
  y: number;
}

/** The top-left corner of every card, by card id. */
export function layoutCards(cards: readonly CardData[], edges: readonly GraphEdgeData[]): Map<string, Point> {
  const graph = new dagre.graphlib.Graph();
  graph.setGraph({ ...LAYOUT_SETTINGS });
  graph.setDefaultEdgeLabel(() => ({}));
  for (const card of cards) graph.setNode(card.id, { width: card.width, height: card.height });
  for (const edge of edges) graph.setEdge(edge.source, edge.target);
  dagre.layout(graph);
  const corners = new Map<string, Point>();
  for (const card of cards) {
    const centre = graph.node(card.id) as { x: number; y: number };
    corners.set(card.id, { x: centre.x - card.width / 2, y: centre.y - card.height / 2 });
  }
  return corners;
}
