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

/** What the layout needs of a card and of an edge. */
export interface LayoutBox {
  id: string;
  width: number;
  height: number;
}
export interface LayoutLink {
  source: string;
  target: string;
}

/** The top-left corner of every box, by id. */
export function layoutBoxes(boxes: readonly LayoutBox[], links: readonly LayoutLink[]): Map<string, Point> {
  const graph = new dagre.graphlib.Graph();
  graph.setGraph({ ...LAYOUT_SETTINGS });
  graph.setDefaultEdgeLabel(() => ({}));
  for (const box of boxes) graph.setNode(box.id, { width: box.width, height: box.height });
  for (const link of links) graph.setEdge(link.source, link.target);
  dagre.layout(graph);
  const corners = new Map<string, Point>();
  for (const box of boxes) {
    const centre = graph.node(box.id) as { x: number; y: number };
    corners.set(box.id, { x: centre.x - box.width / 2, y: centre.y - box.height / 2 });
  }
  return corners;
}

export function layoutInput(cards: readonly CardData[], edges: readonly GraphEdgeData[]): { boxes: LayoutBox[]; links: LayoutLink[] } {
  return {
    boxes: cards.map(({ id, width, height }) => ({ id, width, height })),
    links: edges.map(({ source, target }) => ({ source, target })),
  };
}

/** The top-left corner of every card, by card id. */
export function layoutCards(cards: readonly CardData[], edges: readonly GraphEdgeData[]): Map<string, Point> {
  const { boxes, links } = layoutInput(cards, edges);
  return layoutBoxes(boxes, links);
}
