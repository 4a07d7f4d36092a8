import { describe, expect, it, vi } from 'vitest';
import { cardFooter, partialBanner } from './cardTexts';
import { edgePath, edgeRoutes, pointsPath } from './edgeGeometry';
import { buildScene, fitText, pngScale, sceneToSvg, xmlText } from './exportImage';
import { graphColours } from './graphColours';
import { layoutCards } from './layout';
import type { CardData, NodeGraphCalls, NodeGraphReply, ObjectCardData, TableCardData } from './nodeGraphCalls';
import { NodeGraphSession } from './nodeGraphSession';
import { diagramFileName } from './saveDiagram';

function objectCard(id: string, rows: ObjectCardData['rows'], extraRows = 0): ObjectCardData {
  return { id, kind: 'object', path: '$', width: 280, height: 28 * Math.max(rows.length, 1), extraRows, rows };
}

function tableCard(id: string, extraRows: number, extraColumns: number, columns = 8): TableCardData {
  return {
    id,
    kind: 'table',
    path: '$',
    width: 96 + 108 * columns + 16,
    height: 62,
    extraRows,
    extraColumns,
    columns: Array.from({ length: columns }, (_, c) => ({ name: `c${c}`, shown: `c${c}` })),
    tableRows: [{ rowKey: '0', rowKeyShown: '0', cells: [] }],
  };
}

describe('card texts', () => {
  it.each([
    [tableCard('n0', 6, 2), '+6 rows omitted for readability \u00b7 +2 columns omitted (showing key union, first 8)'],
    [tableCard('n0', 6, 0), '+6 rows omitted for readability'],
    [tableCard('n0', 0, 3, 5), '+3 columns omitted (showing key union, first 5)'],
    [tableCard('n0', 0, 0), null],
    [objectCard('n0', [], 10), '+10 fields omitted for readability'],
    [objectCard('n0', []), null],
  ])('footer %#', (card, footer) => {
    expect(cardFooter(card as CardData)).toBe(footer);
  });

  it('banner', () => {
    expect(partialBanner(41, 51)).toBe(
      'Showing 41 of 51 nodes. Capped at 250 so the graph stays usable \u2014 this is a partial diagram, not the full document. Use Text or Tree for everything.',
    );
  });

  it('file names carry the UTC date', () => {
    expect(diagramFileName('png', new Date('2026-03-01T23:30:00Z'))).toBe('node-graph-2026-03-01.png');
  });
});

describe('layout', () => {
  it('places cards left to right with the given separations and margins', () => {
    const cards = [objectCard('n0', []), objectCard('n1', []), objectCard('n2', [])];
    const corners = layoutCards(cards, [
      { id: 'e-n0-n1', source: 'n0', sourceHandle: 'h-n0-0', target: 'n1' },
      { id: 'e-n0-n2', source: 'n0', sourceHandle: 'h-n0-1', target: 'n2' },
    ]);
    const [a, b, c] = ['n0', 'n1', 'n2'].map((id) => corners.get(id)!);
    expect(a.x).toBe(24);
    expect(b.x).toBe(24 + 280 + 80);
    expect(c.x).toBe(b.x);
    expect(Math.abs(b.y - c.y)).toBe(28 + 36);
    expect(Math.min(a.y, b.y, c.y)).toBe(24);
  });
});

describe('edges', () => {
  it('leave from the connection point of their row or cell and end at the middle of the left edge', () => {
    const rows = Array.from({ length: 4 }, (_, r) =>
      r === 3
        ? { key: 'd', keyShown: 'd', kind: 'nested' as const, childCount: 1, handleId: 'h-n0-3' }
        : { key: `k${r}`, keyShown: `k${r}`, kind: 'primitive' as const, valueText: '1', valueType: 'number' as const },
    );
    const table = tableCard('n1', 0, 0, 6);
    table.tableRows = [0, 1, 2].map((r) => ({
      rowKey: String(r),
      rowKeyShown: String(r),
      cells: Array.from({ length: 6 }, (_, c) => (r === 2 && c === 5 ? { kind: 'nested' as const, childCount: 2, handleId: 'h-n1-r2-c5' } : { kind: 'empty' as const })),
    }));
    const cards = [objectCard('n0', rows), table, objectCard('n2', [])];
    const routes = edgeRoutes(cards, [
      { id: 'e-n0-n1', source: 'n0', sourceHandle: 'h-n0-3', target: 'n1' },
      { id: 'e-n1-n2', source: 'n1', sourceHandle: 'h-n1-r2-c5', target: 'n2' },
    ]);
    // Row 3 of an object card: 28 × 3 + 14; row 2, column 5 of a table card: 32 + 30 × 2 + 15 + 4 × 5.
    expect(routes.map((route) => route.sourceTop)).toEqual([98, 127]);
    const d = edgePath({ x: 10, y: 20 }, table, routes[1].sourceTop, { x: 1000, y: 300 }, cards[2]);
    expect(d.startsWith(`M${10 + table.width},${20 + 127}`)).toBe(true);
    expect(d.endsWith(`1000,${300 + 14}`)).toBe(true);
    // The incoming point, then one per outgoing connection point.
    expect(pointsPath({ x: 0, y: 0 }, cards[0], [98]).match(/M/g)).toHaveLength(2);
  });
});

describe('exported images', () => {
  const measure = (text: string, size: number) => Array.from(text).length * size * 0.6;

  it('shortens texts to the room they have', () => {
    expect(fitText('abcdef', 100, 10, measure)).toBe('abcdef');
    expect(fitText('abcdefghijklmnop', 60, 10, measure)).toBe('abcdefghi\u2026');
    expect(fitText('abc', 0, 10, measure)).toBe('');
  });

  it('writes well-formed SVG whatever the strings hold', () => {
    expect(xmlText('a<b>&"c"\u0001\ud800x')).toBe('a&lt;b&gt;&amp;&quot;c&quot;\ufffd\ufffdx');
    expect(xmlText('\ud83d\ude00')).toBe('\ud83d\ude00');
    const card = objectCard('n0', [
      { key: 'k<', keyShown: 'k<', kind: 'primitive', valueText: '"\u0002</svg>"', valueType: 'string', truncated: false },
      { key: 'n', keyShown: 'n', kind: 'nested', childCount: 2, handleId: 'h-n0-1' },
    ]);
    const child = objectCard('n1', []);
    const scene = buildScene({
      cards: [card, child],
      edges: [{ id: 'e-n0-n1', source: 'n0', sourceHandle: 'h-n0-1', target: 'n1' }],
      positions: new Map([
        ['n0', { x: 100, y: 50 }],
        ['n1', { x: 460, y: 40 }],
      ]),
      colours: graphColours('dark'),
      valueColour: () => '#51a2ff',
      font: '"Fira Code", monospace',
      measure,
    });
    expect(scene.width).toBe(460 + 280 - 100 + 48);
    expect(scene.background).toBe('#0d1117');
    const svg = sceneToSvg(scene);
    const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
    expect(parsed.getElementsByTagName('parsererror')).toHaveLength(0);
    const texts = Array.from(parsed.getElementsByTagName('text')).map((el) => el.textContent);
    expect(texts).toEqual(['k<', '"\ufffd</svg>"', 'n', '{2}', '{ }']);
    expect(parsed.getElementsByTagName('path')).toHaveLength(1);
  });

  it('draws huge diagrams smaller rather than failing', () => {
    expect(pngScale(1000, 800)).toBe(2);
    expect(pngScale(40_000, 1000)).toBeCloseTo(0.4);
    expect(pngScale(12_000, 12_000)).toBeLessThan(1);
  });
});

describe('node graph session', () => {
  const reply = (graphId: number): NodeGraphReply => ({ graphId, totalCards: 1, partial: false, cards: [objectCard('n0', [])], edges: [] });

  it('opens by document id, closes the diagram it replaces, and searches the open one', async () => {
    const calls: NodeGraphCalls = {
      open: vi.fn(async (documentId: number) => reply(documentId * 10)),
      search: vi.fn(async (_graphId: number, query: string) => (query === 'x' ? ['n0'] : [])),
      close: vi.fn(async () => {}),
    };
    const session = new NodeGraphSession(calls);
    await session.open(1);
    expect(session.snapshot()).toMatchObject({ status: 'open', totalCards: 1, cards: [{ id: 'n0' }] });
    expect(await session.search('x')).toEqual(['n0']);
    expect(await session.search('  ')).toEqual([]);
    expect(calls.search).toHaveBeenCalledTimes(1);
    expect(calls.search).toHaveBeenCalledWith(10, 'x');
    await session.open(2);
    expect(calls.close).toHaveBeenCalledWith(10);
    await session.open(null);
    expect(calls.close).toHaveBeenCalledWith(20);
    expect(session.snapshot()).toMatchObject({ status: 'none', cards: [] });
  });
});
