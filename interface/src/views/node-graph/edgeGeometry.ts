// Where the diagram's edges and connection points stand. An edge runs from the
// connection point of a nested row or cell, on the right edge of the card that holds
// it, to the middle of the left edge of the nested value's card. The canvas and the
// exported images draw the same curves.
import { Position, getBezierPath } from '@xyflow/react';
import { objectHandleTop, tableHandleTop } from './Cards';
import type { CardData, GraphEdgeData } from './nodeGraphCalls';
import type { Point } from './layout';

/** Radius of a drawn connection point. */
export const POINT_RADIUS = 3;

/** The distance from the card's top of each of its outgoing connection points, by id. */
export function handleTops(card: CardData): Map<string, number> {
  const tops = new Map<string, number>();
  if (card.kind === 'object') {
    card.rows.forEach((row, r) => {
      if (row.kind === 'nested' && row.handleId) tops.set(row.handleId, objectHandleTop(r));
    });
  } else {
    card.tableRows.forEach((row, r) =>
      row.cells.forEach((cell, c) => {
        if (cell.kind === 'nested' && cell.handleId) tops.set(cell.handleId, tableHandleTop(r, c));
      }),
    );
  }
  return tops;
}

/** An edge with the place of its connection point on its source card. */
export interface EdgeRoute {
  id: string;
  source: string;
  target: string;
  /** From the source card's top. */
  sourceTop: number;
}

export function edgeRoutes(cards: readonly CardData[], edges: readonly GraphEdgeData[]): EdgeRoute[] {
  const tops = new Map<string, Map<string, number>>();
  const byId = new Map(cards.map((card) => [card.id, card]));
  return edges.map((edge) => {
    let cardTops = tops.get(edge.source);
    const card = byId.get(edge.source);
    if (!cardTops && card) tops.set(edge.source, (cardTops = handleTops(card)));
    const sourceTop = cardTops?.get(edge.sourceHandle) ?? (card ? card.height / 2 : 0);
    return { id: edge.id, source: edge.source, target: edge.target, sourceTop };
  });
}

interface Box {
  width: number;
  height: number;
}

/** The curve of an edge between the source card at `from` and the target card at `to` (top-left corners). */
export function edgePath(from: Point, source: Box, sourceTop: number, to: Point, target: Box): string {
  const [d] = getBezierPath({
    sourceX: from.x + source.width,
    sourceY: from.y + sourceTop,
    sourcePosition: Position.Right,
    targetX: to.x,
    targetY: to.y + target.height / 2,
    targetPosition: Position.Left,
  });
  return d;
}

/** One path of small circles: a card's incoming connection point and its outgoing ones. */
export function pointsPath(at: Point, card: Box, outgoing: readonly number[]): string {
  const r = POINT_RADIUS;
  const circle = (x: number, y: number) => `M${x - r},${y}a${r},${r} 0 1,0 ${2 * r},0a${r},${r} 0 1,0 ${-2 * r},0`;
  let d = circle(at.x, at.y + card.height / 2);
  for (const top of outgoing) d += circle(at.x + card.width, at.y + top);
  return d;
}
