import { describe, expect, it, vi } from 'vitest';
import type { TreeCalls, TreeRowData } from './treeCalls';
import { TreeSession } from './treeSession';

// A stand-in core: each toggle changes the tree's shape, and every row names the shape
// it was made for, so a row kept from an older shape shows.
function fakeCore(initialRows = 100) {
  let shape = 0;
  let rowCount = initialRows;
  let nextTree = 1;
  const open = new Set<number>();
  const row = (index: number): TreeRowData => ({
    node: index,
    index,
    keyName: `s${shape}`,
    path: `$[${index}]`,
    level: 1,
    kind: 'number',
    isComplex: false,
    isExpanded: false,
    childCount: 0,
    truncated: false,
    matchesSearch: false,
    valueText: String(index),
  });
  const known = (treeId: number) => {
    if (!open.has(treeId)) throw new Error('Unknown tree');
  };
  const calls: TreeCalls = {
    open: vi.fn(async ({ carryFrom }) => {
      if (carryFrom !== undefined) open.delete(carryFrom);
      const treeId = nextTree++;
      open.add(treeId);
      return { treeId, rowCount, hasResults: true, nodeCount: rowCount + 1, depth: 1, rootKind: 'array' as const };
    }),
    rows: vi.fn(async (treeId, from, count) => {
      known(treeId);
      const rows: TreeRowData[] = [];
      for (let i = from; i < Math.min(rowCount, from + count); i++) rows.push(row(i));
      return { rowCount, rows };
    }),
    toggle: vi.fn(async (treeId) => {
      known(treeId);
      shape++;
      rowCount += 10;
      return { rowCount, row: 0 };
    }),
    setQuery: vi.fn(async () => ({ rowCount, hasResults: true })),
    setMode: vi.fn(async () => ({ rowCount })),
    expandAll: vi.fn(async () => ({ rowCount })),
    collapseAll: vi.fn(async () => ({ rowCount })),
    locate: vi.fn(async () => ({ found: true, node: 0, row: 0, kind: 'number', firstRowKind: 'number' })),
    copy: vi.fn(async () => ''),
    breadcrumb: vi.fn(async () => []),
    close: vi.fn(async (treeId) => void open.delete(treeId)),
  };
  return { calls, open, shape: () => shape };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('tree session', () => {
  it('never keeps rows of an older shape, whatever the order of scrolling and toggling', async () => {
    const core = fakeCore();
    const session = new TreeSession(core.calls);
    await session.open(7, true, '');
    session.want(0, 40);
    // A toggle asked while the first window is still on its way, then more scrolling.
    const toggled = session.toggle(3);
    session.want(20, 60);
    await toggled;
    await settle();
    expect(session.cache.rowCount).toBe(110);
    for (let i = 20; i <= 60; i++) expect(session.cache.freshRow(i)?.keyName).toBe(`s${core.shape()}`);
    expect(session.snapshot().rowCount).toBe(110);
  });

  it('asks only for the rows it lacks, and stops when the core answers none', async () => {
    const core = fakeCore(30);
    const session = new TreeSession(core.calls);
    await session.open(7, false, '');
    session.want(0, 19);
    await settle();
    session.want(10, 29);
    await settle();
    expect(vi.mocked(core.calls.rows).mock.calls.map(([, from, count]) => [from, count])).toEqual([
      [0, 20],
      [20, 10],
    ]);
    // Beyond the end: nothing to ask for.
    session.want(25, 80);
    await settle();
    expect(core.calls.rows).toHaveBeenCalledTimes(2);
  });

  it('carries the open tree into the next document and closes its tree when disposed', async () => {
    const core = fakeCore();
    const session = new TreeSession(core.calls);
    await session.open(1, true, 'name');
    await session.open(2, true, '');
    expect(vi.mocked(core.calls.open).mock.calls.map(([args]) => args)).toEqual([
      { documentId: 1, performanceMode: true, query: 'name' },
      { documentId: 2, performanceMode: true, carryFrom: 1 },
    ]);
    expect([...core.open]).toEqual([2]);
    session.dispose();
    await settle();
    expect(core.open.size).toBe(0);
  });

  it('closes a tree whose opening was still on its way when the view went', async () => {
    const core = fakeCore();
    let answer = () => {};
    const open = core.calls.open;
    const gate = new Promise<void>((resolve) => (answer = resolve));
    core.calls.open = async (args) => {
      const reply = await open(args);
      await gate;
      return reply;
    };
    const session = new TreeSession(core.calls);
    const opening = session.open(1, true, '');
    await settle();
    expect(core.open.size).toBe(1);
    session.dispose();
    answer();
    await opening;
    await settle();
    expect(core.open.size).toBe(0);
  });
});
