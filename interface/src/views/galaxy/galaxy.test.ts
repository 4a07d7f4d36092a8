import { describe, expect, it } from 'vitest';
import type { GalaxyCalls, GalaxyNodeData, GalaxyReply } from './galaxyCalls';
import { isEmptyRoot, labelSize, nodeAt, nodeRadius, sizeFactor, type PlacedNode } from './galaxyDrawing';
import { GalaxySession } from './galaxySession';
import { partialBanner } from './GalaxyView';

function root(valueText?: string, childCount = 0): GalaxyNodeData {
  return { id: 'node_0', name: 'root', type: 'root', path: '$', depth: 0, childCount, valueText };
}

describe('galaxy drawing', () => {
  it.each([
    ['object', 40, 2.5],
    ['object', 10, 2],
    ['array', 40, 2.3],
    ['array', 10, 1.8],
    ['root', 3, 2.5],
    ['string', 0, 0.9],
    ['number', 0, 0.85],
    ['boolean', 0, 0.8],
    ['null', 0, 0.7],
  ] as const)('size factor of %s with %i children is %f', (type, children, factor) => {
    expect(sizeFactor(type, children)).toBeCloseTo(factor, 10);
  });

  it('keeps dots and labels readable when zoomed far out', () => {
    expect(nodeRadius({ type: 'null', childCount: 0 }, 100)).toBe(3);
    expect(nodeRadius({ type: 'root', childCount: 0 }, 1)).toBe(15);
    expect(labelSize(1)).toBe(12);
    expect(labelSize(10)).toBe(3);
  });

  it.each([
    [root('null'), true],
    [root('false'), true],
    [root('0'), true],
    [root('""'), true],
    [root('5'), false],
    [root('true'), false],
    [root(undefined, 0), false],
    [undefined, false],
  ])('root %j counts as empty: %s', (node, empty) => {
    expect(isEmptyRoot(node)).toBe(empty);
  });

  const placed = (id: string, x?: number, y?: number): PlacedNode => ({ ...root(), id, x, y });
  const nodes = [placed('a', 0, 0), placed('b', 10, 0), placed('unplaced'), placed('nan', NaN, 3)];
  it.each([
    [1, 0, 0, 'a'],
    [6, 0, 0, 'b'],
    [4, 3, 0, 'a'],
    [-6, 0, 0, 'a'],
    [-6.5, 0, 0, null],
    [-6.5, 0, 1, 'a'],
    [5, 20, 0, null],
  ])('the node under (%f, %f) with %f slack is %s', (x, y, slack, id) => {
    expect(nodeAt(nodes, x, y, slack)?.id ?? null).toBe(id);
  });
});

describe('galaxy session', () => {
  function reply(nodes: number): GalaxyReply {
    return {
      totalNodes: nodes,
      shownNodes: nodes,
      capped: false,
      nodes: Array.from({ length: nodes }, (_, i) => ({ ...root(), id: `node_${i}` })),
      links: [],
      stats: { totalNodes: nodes, totalLinks: nodes - 1, maxDepth: 1, typeCounts: [] },
    };
  }

  it('shows only the latest depth asked for', async () => {
    const asked: number[] = [];
    const calls: GalaxyCalls = {
      graph: async (_documentId, depth) => {
        asked.push(depth);
        return reply(depth);
      },
    };
    const session = new GalaxySession(calls);
    const first = session.open(7, 1);
    const second = session.open(7, 2);
    const third = session.open(7, 3);
    await Promise.all([first, second, third]);
    expect(asked).not.toContain(2);
    expect(asked.at(-1)).toBe(3);
    expect(session.snapshot().nodes).toHaveLength(3);
    expect(session.snapshot().depth).toBe(3);
    await session.open(null, 3);
    expect(session.snapshot().status).toBe('none');
  });

  it('reports a failed call', async () => {
    const session = new GalaxySession({ graph: async () => Promise.reject(new Error('Unknown document')) });
    await session.open(1, 5);
    expect(session.snapshot().status).toBe('failed');
    expect(session.snapshot().error).toBe('Unknown document');
  });
});

describe('galaxy banner', () => {
  it('names the shown and total nodes', () => {
    expect(partialBanner(5000, 1000001)).toMatch(/^Showing 5000 of 1000001 nodes\. Capped at 5,000/);
  });
});
