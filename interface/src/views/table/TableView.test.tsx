import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { TableCalls, TableRef, TableRowData, TableShapeData } from './tableCalls';
import { TableSession } from './tableSession';
import { TableView } from './TableView';

afterEach(cleanup);

// Every nested table's stand-in is in view at once (the page test has no layout).
class SeenAtOnce {
  constructor(private readonly seen: (entries: { isIntersecting: boolean }[]) => void) {}
  observe() {
    queueMicrotask(() => this.seen([{ isIntersecting: true }]));
  }
  disconnect() {}
}
beforeAll(() => vi.stubGlobal('IntersectionObserver', SeenAtOnce));
afterAll(() => vi.unstubAllGlobals());

const objectShape = (total: number): TableShapeData => ({ form: 'object', total, rows: total, limited: false, columns: 0, columnNames: [] });

/** Canned answers for {"a": {"b": 1}, "s": "x"}: node 1 is a, node 2 is b, node 3 is s. */
function fakeCalls(log: string[]): TableCalls {
  let aOpen = true;
  const rowsOf = (table: TableRef): TableRowData[] =>
    table.node === 0
      ? [
          { index: 0, key: 'a', cells: [{ node: 1, kind: 'object', count: 1, open: aOpen, path: '$.a' }] },
          { index: 1, key: 's', cells: [{ node: 3, kind: 'string', text: '"x"', length: 1, clamped: false, cut: false }] },
        ]
      : [{ index: 0, key: 'b', cells: [{ node: 2, kind: 'number', text: '1' }] }];
  return {
    open: async () => ({ tableId: 7, grid: null, root: objectShape(2) }),
    load: async (_id, tables) => {
      log.push(`load ${tables.map((table) => table.path).join(' ')}`);
      return tables.map((table) => ({
        ...(table.shape && { shape: objectShape(table.node === 0 ? 2 : 1) }),
        rows: rowsOf(table).slice(table.from, table.from + table.count),
      }));
    },
    columns: async () => [],
    toggle: async (_id, path, depth) => {
      log.push(`toggle ${path} ${depth}`);
      aOpen = !aOpen;
      return aOpen;
    },
    showAll: async () => {},
    close: async (id) => {
      log.push(`close ${id}`);
    },
  };
}

describe('TableView', () => {
  it('shows the empty text without a document', () => {
    render(<TableView documentId={null} fontFamily="monospace" calls={fakeCalls([])} />);
    expect(screen.getByTestId('table-empty').textContent).toBe('Parse JSON to see the table view.');
  });

  it('draws the banner and nested tables from the core, and flips a nested table on click', async () => {
    const log: string[] = [];
    const { unmount } = render(<TableView documentId={1} fontFamily="monospace" calls={fakeCalls(log)} />);
    await screen.findByText('"x"');
    expect(screen.getByTestId('table-banner').textContent).toMatch(/^Table view is a readability projection/);
    await screen.findByText('b');
    const toggle = screen.getByTestId('table-toggle');
    expect(toggle.getAttribute('aria-expanded')).toBe('true');
    await act(async () => {
      fireEvent.click(toggle);
    });
    expect(log.filter((line) => line.startsWith('toggle'))).toEqual(['toggle $.a 0']);
    expect(screen.getByTestId('table-toggle').getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByText('b')).toBeNull();
    unmount();
    await act(async () => {});
    expect(log).toContain('close 7');
  });
});

describe('TableSession', () => {
  const ask = (path: string) => ({ node: 0, path, depth: 0, from: 0, count: 10, columnFrom: 0, columnCount: 1 });

  it('sends the asks made while a call is on its way in one call, answering each its own', async () => {
    const log: string[] = [];
    const session = new TableSession(fakeCalls(log));
    await session.open(1);
    const first = session.load(ask('$'));
    const rest = [session.load(ask('$.a')), session.load({ ...ask('$.b'), shape: true })];
    const answers = await Promise.all([first, ...rest]);
    expect(log).toEqual(['load $ $.a $.b']);
    expect(answers.map((a) => a?.rows.length)).toEqual([2, 2, 2]);
    expect(answers.map((a) => a?.shape?.total)).toEqual([undefined, undefined, 2]);
    // Later asks make a call of their own.
    await session.load(ask('$.c'));
    expect(log).toEqual(['load $ $.a $.b', 'load $.c']);
  });

  it('answers nothing without a model, or when the call fails', async () => {
    const calls = fakeCalls([]);
    const session = new TableSession(calls);
    expect(await Promise.all([session.load(ask('$')), session.load(ask('$.a'))])).toEqual([null, null]);
    await session.open(1);
    calls.load = async () => {
      throw new Error('gone');
    };
    expect(await Promise.all([session.load(ask('$')), session.load(ask('$.a'))])).toEqual([null, null]);
    expect(session.snapshot().error).toBe('gone');
  });
});
