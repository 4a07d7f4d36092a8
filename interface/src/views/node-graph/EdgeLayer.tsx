// The diagram's edges and connection points, each kind drawn as paths of one SVG in
// the canvas's viewport: the edges under the cards, the points over their borders.
// The canvas's own edges (an SVG apiece) and connection points (a positioned element
// apiece) cost the window most of every dragging and zooming frame in upkeep with a
// few hundred of each. Only the paths of a moved card change.
import { memo, useMemo } from 'react';
import { ViewportPortal } from '@xyflow/react';
import type { CardNode } from './Cards';
import { edgePath, handleTops, pointsPath, type EdgeRoute } from './edgeGeometry';
import type { GraphColours } from './graphColours';

interface EdgeLayerProps {
  /** The cards on the canvas, where they stand now. */
  nodes: readonly CardNode[];
  routes: readonly EdgeRoute[];
  colours: Pick<GraphColours, 'edge' | 'point' | 'pointBorder'>;
}

const Path = memo(function Path({ d }: { d: string }) {
  return <path d={d} />;
});

export const EdgeLayer = memo(function EdgeLayer({ nodes, routes, colours }: EdgeLayerProps) {
  const cards = useMemo(() => new Map(nodes.map((node) => [node.id, node])), [nodes]);
  // The outgoing points of a card never change; only where the card stands does.
  const tops = useMemo(() => new WeakMap<CardNode['data']['card'], number[]>(), []);
  const outgoing = (node: CardNode) => {
    let found = tops.get(node.data.card);
    if (!found) tops.set(node.data.card, (found = [...handleTops(node.data.card).values()]));
    return found;
  };
  return (
    <ViewportPortal>
      <svg className="qn-graph-edges" data-testid="node-graph-edges" aria-hidden="true">
        <g fill="none" stroke={colours.edge} strokeWidth={1.4}>
          {routes.map((route) => {
            const from = cards.get(route.source);
            const to = cards.get(route.target);
            if (!from || !to) return null;
            const d = edgePath(from.position, from.data.card, route.sourceTop, to.position, to.data.card);
            return <Path key={route.id} d={d} />;
          })}
        </g>
      </svg>
      <svg className="qn-graph-points" aria-hidden="true">
        <g fill={colours.point} stroke={colours.pointBorder} strokeWidth={1}>
          {nodes.map((node) => (
            <Path key={node.id} d={pointsPath(node.position, node.data.card, outgoing(node))} />
          ))}
        </g>
      </svg>
    </ViewportPortal>
  );
});
