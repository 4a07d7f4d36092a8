// The core call behind the galaxy view: the nodes and links of a stored document down
// to a depth, capped for drawing, with the uncapped total and the graph's statistics.
import { core, type CoreClient } from '../../bridge/core';

export type GalaxyType = 'root' | 'object' | 'array' | 'string' | 'number' | 'boolean' | 'null';

export interface GalaxyNodeData {
  id: string;
  name: string;
  type: GalaxyType;
  path: string;
  depth: number;
  childCount: number;
  /** Primitives only: the value as the panel shows it, and as it is drawn under the node. */
  valueText?: string;
  valueLabel?: string;
}

export interface GalaxyLinkData {
  source: string;
  target: string;
  key: string;
}

export interface GalaxyStats {
  totalNodes: number;
  totalLinks: number;
  maxDepth: number;
  typeCounts: { type: GalaxyType; count: number }[];
}

export interface GalaxyReply {
  /** Every value down to the depth, without the cap. */
  totalNodes: number;
  shownNodes: number;
  capped: boolean;
  nodes: GalaxyNodeData[];
  links: GalaxyLinkData[];
  stats: GalaxyStats;
}

export interface GalaxyCalls {
  graph(documentId: number, depth: number): Promise<GalaxyReply>;
}

export function createGalaxyCalls(client: CoreClient = core): GalaxyCalls {
  return { graph: (documentId, depth) => client.call<GalaxyReply>('galaxy_graph', { documentId, depth }) };
}

export const galaxyCalls: GalaxyCalls = createGalaxyCalls();
