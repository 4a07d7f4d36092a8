// The galaxy graph seen from the page, through the shared view session: asked again
// when the document or the depth changes, an older answer still queued being skipped.
// The core keeps nothing for it, so there is no model to close.
import { ViewSession, type SessionSnapshot } from '../session/viewSession';
import type { GalaxyCalls, GalaxyLinkData, GalaxyNodeData, GalaxyStats } from './galaxyCalls';

export interface GalaxySnapshot extends SessionSnapshot {
  nodes: GalaxyNodeData[];
  links: GalaxyLinkData[];
  stats: GalaxyStats;
  totalNodes: number;
  capped: boolean;
  depth: number;
}

export const EMPTY_GALAXY: GalaxySnapshot = {
  status: 'none',
  rowCount: 0,
  generation: 0,
  version: 0,
  error: null,
  nodes: [],
  links: [],
  stats: { totalNodes: 0, totalLinks: 0, maxDepth: 0, typeCounts: [] },
  totalNodes: 0,
  capped: false,
  depth: 0,
};

export class GalaxySession extends ViewSession<GalaxySnapshot> {
  private answers = 0;

  constructor(private readonly calls: GalaxyCalls) {
    super(EMPTY_GALAXY, { close: async () => {} });
  }

  /** Shows `documentId`'s graph down to `depth`, or nothing for null. */
  open(documentId: number | null, depth: number): Promise<void> {
    return this.openModel(
      documentId,
      async () => ({ ...(await this.calls.graph(documentId as number, depth)), modelId: ++this.answers }),
      (reply) => ({
        nodes: reply.nodes,
        links: reply.links,
        stats: reply.stats,
        totalNodes: reply.totalNodes,
        capped: reply.capped,
        depth,
      }),
    );
  }
}
