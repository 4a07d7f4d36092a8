// One table of the view (the root's, or a nested value's opened in place): its form
// comes from the core, then its rows. A table of 80 rows or more is drawn windowed in a
// box of its own whose header stays in place: only the rows in view and 10 on either
// side are drawn and asked of the core, each first assumed one plain row high and then
// measured, so a row with an opened table or an expanded string takes its real height.
// The drawn rows stand in the page's own flow between two spacers that hold the place of
// the rows above and below them: a row that grows before it is measured pushes the next
// ones down instead of being drawn over them.
// A grid draws its first 50 columns; "+n columns" opens the rest as a strip that
// scrolls sideways, again drawing only the columns in view.
// What a table puts on the page waits in the draw queue: its rows once they come, then
// further slices of them frame by frame, so that a tab clicked meanwhile is handled at once.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { t } from '../../shell/LocaleService';
import { drawSoon } from './drawQueue';
import { fill } from './format';
import { NearView } from './NearView';
import { RowHeights } from './rowHeights';
import type { CellData, TableRef, TableRowData, TableShapeData } from './tableCalls';
import { TableCell } from './TableCell';
import type { TableSession } from './tableSession';

/** Tables with this many rows or more are windowed. */
export const VIRTUAL_FROM = 80;
export const OVERSCAN_ROWS = 10;
/** The height of a plain one-line row (the stylesheet gives rows this minimum). */
export const ROW_ESTIMATE = 32;
export const COLUMN_CAP = 50;
/** Column width in the sideways strip of a grid's columns past the cap. */
export const WIDE_COLUMN = 160;
const WIDE_OVERSCAN_COLUMNS = 2;
/** Rows kept around the window of a windowed table; farther ones are asked again. */
const KEPT_ROWS = 2000;
/** Rows asked with a table's form: all of a table drawn whole, the top of a windowed one. */
const FIRST_ROWS = VIRTUAL_FROM;
/**
 * About this many cells go on the page at a time: a table's rows are drawn a slice per
 * turn of the draw queue. One table of a big document (79 rows, each with its nested
 * tables' stand-ins) took up to a quarter of a second to draw in one go.
 */
const CELLS_PER_SLICE = 60;

export interface TableBlockProps {
  session: TableSession;
  table: TableRef;
  /** The session's count of opens, closes and "show all": cells read their open state again. */
  changes: number;
}

export function TableBlock({ session, table, changes }: TableBlockProps) {
  // The form and the first rows come in one answer; `load` counts the loads, so that
  // the rows below start afresh after "show all".
  const [loaded, setLoaded] = useState<{ shape: TableShapeData; rows: TableRowData[]; load: number } | null>(null);
  const [reloads, setReloads] = useState(0);
  const { node, path, depth } = table;

  useEffect(() => {
    let live = true;
    let cancel: (() => void) | null = null;
    const columnCount = COLUMN_CAP;
    void session.load({ node, path, depth, shape: true, from: 0, count: FIRST_ROWS, columnFrom: 0, columnCount }).then((next) => {
      const shape = next?.shape;
      if (live && shape) cancel = drawSoon(() => setLoaded({ shape, rows: next.rows, load: reloads }));
    });
    return () => {
      live = false;
      cancel?.();
    };
  }, [session, node, path, depth, reloads]);

  const showAll = useCallback(() => {
    void session.showAll(path).then(() => setReloads((n) => n + 1));
  }, [session, path]);

  if (!loaded) return <div className="qn-table-loading" data-testid="table-loading" />;
  const { shape } = loaded;
  if (shape.form === 'collapsed') {
    return (
      <button type="button" className="qn-table-button qn-table-collapsed" data-testid="table-collapsed" onClick={showAll}>
        {fill(t('table.collapsedRows'), { count: shape.total })}
      </button>
    );
  }
  return (
    <TableRows
      key={loaded.load}
      session={session}
      table={table}
      shape={shape}
      firstRows={loaded.rows}
      changes={changes}
      onShowAll={showAll}
    />
  );
}

interface TableRowsProps extends TableBlockProps {
  shape: TableShapeData;
  /** The rows that came with the form (the first ones, in the first columns). */
  firstRows: TableRowData[];
  onShowAll(): void;
}

interface Fetched {
  columnFrom: number;
  columnCount: number;
  rows: Map<number, TableRowData>;
}

function TableRows({ session, table, shape, firstRows, changes, onShowAll }: TableRowsProps) {
  const { node, path, depth } = table;
  const grid = shape.form === 'grid';
  const virtual = shape.rows >= VIRTUAL_FROM;
  const [wide, setWide] = useState(false);
  const boxed = virtual || wide;
  const box = useRef<HTMLDivElement>(null);
  const extent = useRef<HTMLDivElement>(null);
  const heights = useMemo(() => new RowHeights(shape.rows, ROW_ESTIMATE), [shape.rows]);
  const [, setMeasured] = useState(0);
  // The box's scroll position and size, read on every scroll; the page draws again only
  // when the rows or columns to draw change, not for every pixel scrolled.
  const view = useRef({ top: 0, left: 0, height: 0, width: 0 });
  const [, setDrawn] = useState('');

  // The columns drawn: the first 50, or in the strip those in view.
  const columnsFor = (v: typeof view.current) => {
    if (!grid || !wide) return { columnFrom: 0, columnCount: grid ? Math.min(shape.columns, COLUMN_CAP) : 1 };
    const inView = Math.ceil(Math.max(v.width, WIDE_COLUMN) / WIDE_COLUMN);
    const from = Math.max(0, Math.min(Math.floor(v.left / WIDE_COLUMN) - WIDE_OVERSCAN_COLUMNS, shape.columns - 1));
    return { columnFrom: from, columnCount: Math.min(shape.columns - from, inView + 2 * WIDE_OVERSCAN_COLUMNS) };
  };
  // The rows drawn: all of a small table; the window in view of a big one.
  const rowsFor = (v: typeof view.current) =>
    virtual
      ? heights.window(v.top - (extent.current?.offsetTop ?? 0), v.height || ROW_ESTIMATE * 20, OVERSCAN_ROWS)
      : { first: 0, last: shape.rows - 1 };
  const drawnKey = useRef<(v: typeof view.current) => string>(() => '');
  drawnKey.current = (v) => {
    const r = rowsFor(v);
    const c = columnsFor(v);
    return `${r.first}:${r.last}:${c.columnFrom}:${c.columnCount}`;
  };

  useLayoutEffect(() => {
    const element = box.current;
    if (!boxed || !element) return undefined;
    const read = () => {
      view.current = { top: element.scrollTop, left: element.scrollLeft, height: element.clientHeight, width: element.clientWidth };
      setDrawn(drawnKey.current(view.current));
    };
    read();
    element.addEventListener('scroll', read, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(read);
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', read);
      observer?.disconnect();
    };
  }, [boxed]);

  const { columnFrom, columnCount } = columnsFor(view.current);
  const { first, last } = rowsFor(view.current);
  // Rows drawn from the window's first so far; grows a slice a frame until the window is
  // drawn, and never shrinks, so a scrolled windowed table draws its new rows at once.
  const slice = Math.max(1, Math.floor(CELLS_PER_SLICE / ((grid ? Math.min(shape.columns, COLUMN_CAP) : 1) + 1)));
  const [reach, setReach] = useState(slice);
  const windowRows = last - first + 1;
  useEffect(() => (reach < windowRows ? drawSoon(() => setReach((n) => n + slice)) : undefined), [reach, windowRows, slice]);
  const drawnLast = Math.min(last, first + reach - 1);

  const fetched = useRef<Fetched>({ columnFrom: 0, columnCount: grid ? Math.min(shape.columns, COLUMN_CAP) : 1, rows: new Map(firstRows.map((row) => [row.index, row])) });
  if (fetched.current.columnFrom !== columnFrom || fetched.current.columnCount !== columnCount) {
    // Other columns: the rows held have the wrong cells. They stay drawn until the new ones come.
    fetched.current = { columnFrom, columnCount, rows: fetched.current.rows };
    fetched.current.rows.forEach((row, index) => fetched.current.rows.set(index, { ...row, stale: true } as TableRowData));
  }

  const wantedFirst = shape.form === 'value' ? 0 : first;
  const wantedLast = shape.form === 'value' ? 0 : last;
  // One request at a time: while it runs the view may move on, and the next request
  // asks for what the window then lacks (rows that came meanwhile are kept anyway).
  const [arrived, setArrived] = useState(0);
  const asking = useRef(false);
  useEffect(() => {
    if (asking.current) return;
    const held = fetched.current;
    let from = wantedFirst;
    while (from <= wantedLast && isFresh(held.rows.get(from))) from++;
    let to = wantedLast;
    while (to >= from && isFresh(held.rows.get(to))) to--;
    if (from > to) return;
    asking.current = true;
    void session.load({ node, path, depth, from, count: to - from + 1, columnFrom: held.columnFrom, columnCount: held.columnCount }).then((loaded) => {
      asking.current = false;
      const rows = loaded?.rows;
      if (rows && fetched.current === held) {
        for (const row of rows) held.rows.set(row.index, row);
        if (held.rows.size > KEPT_ROWS) {
          for (const index of held.rows.keys()) if (index < from - KEPT_ROWS / 2 || index > to + KEPT_ROWS / 2) held.rows.delete(index);
        }
      }
      // Nothing came (the core failed): wait for the view to move before asking again.
      if (rows && rows.length > 0) setArrived((n) => n + 1);
    });
  }, [session, node, path, depth, wantedFirst, wantedLast, columnFrom, columnCount, arrived]);

  // Column names: the first ones came with the form; the strip asks for its window.
  const [stripNames, setStripNames] = useState<{ from: number; names: string[] } | null>(null);
  useEffect(() => {
    if (!grid || !wide) return undefined;
    let live = true;
    void session.columns(node, columnFrom, columnCount).then((names) => {
      if (live && names) setStripNames({ from: columnFrom, names });
    });
    return () => {
      live = false;
    };
  }, [session, grid, wide, node, columnFrom, columnCount]);
  const columnName = (c: number): string => {
    if (c < shape.columnNames.length) return shape.columnNames[c];
    if (stripNames && c >= stripNames.from && c < stripNames.from + stripNames.names.length) return stripNames.names[c - stripNames.from];
    return '';
  };

  // Rows that grow or shrink once drawn move the rows after them; rows above the view
  // move the view with them, so what the user looks at stays put.
  const observer = useMemo(() => {
    if (!virtual || typeof ResizeObserver === 'undefined') return null;
    return new ResizeObserver((entries) => {
      let moved = false;
      const element = box.current;
      const top = element ? element.scrollTop - (extent.current?.offsetTop ?? 0) : 0;
      const firstInView = heights.indexAt(Math.max(0, top));
      for (const entry of entries) {
        // A row scrolled out of the window is gone from the page and measures nothing.
        if (!entry.target.isConnected) {
          observerRef.current?.unobserve(entry.target);
          continue;
        }
        const index = Number((entry.target as HTMLElement).dataset.index);
        if (!Number.isInteger(index)) continue;
        const change = heights.set(index, (entry.target as HTMLElement).offsetHeight);
        if (change === 0) continue;
        moved = true;
        if (element && index < firstInView) element.scrollTop += change;
      }
      if (moved) setMeasured((n) => n + 1);
    });
  }, [virtual, heights]);
  const observerRef = useRef<ResizeObserver | null>(null);
  observerRef.current = observer;
  useEffect(() => () => observer?.disconnect(), [observer]);
  const measure = useCallback(
    (element: HTMLDivElement | null) => {
      if (element && observer) observer.observe(element);
    },
    [observer],
  );

  if (shape.form === 'value') {
    const row = fetched.current.rows.get(0);
    return (
      <div className="qn-table-root-value" data-testid="table-value">
        {row?.cells[0] && <CellOf cell={row.cells[0]} session={session} depth={table.depth} changes={changes} />}
      </div>
    );
  }

  const extra = grid && !wide && shape.columns > COLUMN_CAP ? shape.columns - COLUMN_CAP : 0;
  // 3 em, or room for the longest index on one line: a wrapped index would make every row taller.
  const indexSize = `max(3em, calc(${String(Math.max(0, shape.rows - 1)).length}ch + 17px))`;
  const indexWidth = { flex: `0 0 ${indexSize}` };
  const stripWidth = wide ? `calc(${indexSize} + ${shape.columns * WIDE_COLUMN}px)` : undefined;

  const spacer = wide && columnFrom > 0 ? <div className="qn-table-spacer" style={{ flex: `0 0 ${columnFrom * WIDE_COLUMN}px` }} /> : null;

  const header = (
    <div className={`qn-table-row qn-table-head${boxed ? ' qn-table-head-sticky' : ''}`} role="row" style={{ width: stripWidth }}>
      {shape.form === 'object' ? (
        <>
          <div className="qn-table-th qn-table-keycol" role="columnheader">
            {t('table.key')}
          </div>
          <div className="qn-table-th qn-table-cell" role="columnheader">
            {t('table.value')}
          </div>
        </>
      ) : (
        <>
          <div className="qn-table-th qn-table-indexcol" role="columnheader" style={indexWidth}>
            {t('table.index')}
          </div>
          {!grid && (
            <div className="qn-table-th qn-table-cell" role="columnheader">
              {t('table.value')}
            </div>
          )}
          {spacer}
          {grid &&
            Array.from({ length: columnCount }, (_, k) => {
              const name = columnName(columnFrom + k);
              return (
                <div key={columnFrom + k} className={`qn-table-th ${wide ? 'qn-table-widecol' : 'qn-table-cell'}`} role="columnheader" title={name}>
                  {name}
                </div>
              );
            })}
          {extra > 0 && (
            <div className="qn-table-th qn-table-morecol" role="columnheader">
              <button type="button" className="qn-table-button" data-testid="table-more-columns" onClick={() => setWide(true)}>
                {fill(t('table.moreColumns'), { n: extra })}
              </button>
            </div>
          )}
        </>
      )}
    </div>
  );

  const rows: ReactElement[] = [];
  for (let index = first; index <= drawnLast; index++) {
    rows.push(
      <DrawnRow
        key={index}
        index={index}
        row={fetched.current.rows.get(index)}
        keyed={shape.form === 'object'}
        cells={grid ? columnCount : 1}
        columnFrom={columnFrom}
        wide={wide}
        extra={extra > 0}
        indexSize={indexSize}
        stripWidth={stripWidth}
        measure={virtual ? measure : undefined}
        session={session}
        depth={table.depth}
        changes={changes}
      />,
    );
  }

  const kind = shape.form === 'object' ? 'object' : grid ? 'grid' : 'list';
  const body = (
    <div
      className={`qn-table qn-table-${kind}`}
      role="table"
      data-testid="table"
      data-form={kind}
      data-path={table.path}
      data-depth={table.depth}
      data-rows={shape.rows}
      data-columns={grid ? shape.columns : undefined}
    >
      {header}
      {shape.form === 'object' && shape.total === 0 && (
        <div className="qn-table-row" role="row">
          <div className="qn-table-td qn-table-empty-object" role="cell">
            {t('table.emptyObject')}
          </div>
        </div>
      )}
      {virtual ? (
        <div
          ref={extent}
          className="qn-table-extent"
          style={{
            paddingTop: heights.offset(first),
            paddingBottom: heights.total - heights.offset(drawnLast + 1),
            width: stripWidth,
          }}
        >
          {rows}
        </div>
      ) : (
        rows
      )}
      {shape.limited && drawnLast === last && (
        <div className="qn-table-row qn-table-limited" role="row" data-testid="table-limited">
          <div className="qn-table-td qn-table-note" role="cell">
            {fill(t('table.limitedNote'), { shown: shape.rows, total: shape.total })}
          </div>
          <div className="qn-table-td" role="cell">
            <button type="button" className="qn-table-button" data-testid="table-show-more" onClick={onShowAll}>
              {fill(t('table.showMore'), { hidden: shape.total - shape.rows })}
            </button>
          </div>
        </div>
      )}
    </div>
  );
  return boxed ? (
    <div ref={box} className={`qn-table-box${wide ? ' qn-table-box-wide' : ''}`} data-testid="table-box">
      {body}
    </div>
  ) : (
    body
  );
}

interface DrawnRowProps {
  index: number;
  row: TableRowData | undefined;
  /** A key/value table's row (a key, not an index). */
  keyed: boolean;
  /** Cells drawn while the row is still on its way. */
  cells: number;
  columnFrom: number;
  wide: boolean;
  extra: boolean;
  indexSize: string;
  stripWidth: string | undefined;
  measure: ((element: HTMLDivElement | null) => void) | undefined;
  session: TableSession;
  depth: number;
  changes: number;
}

/** One row; drawn again only when what it shows changes (not for every scroll of its table). */
const DrawnRow = memo(function DrawnRow({ index, row, keyed, cells, columnFrom, wide, extra, indexSize, stripWidth, measure, session, depth, changes }: DrawnRowProps) {
  const cellClass = `qn-table-td ${wide ? 'qn-table-widecol' : 'qn-table-cell'}`;
  return (
    <div
      ref={measure}
      className={`qn-table-row${!row ? ' qn-table-row-pending' : isFresh(row) ? '' : ' qn-table-row-stale'}`}
      role="row"
      data-index={index}
      style={stripWidth ? { width: stripWidth } : undefined}
    >
      {keyed ? (
        <div className="qn-table-td qn-table-keycol" role="rowheader">
          {row?.key}
        </div>
      ) : (
        <div className="qn-table-td qn-table-indexcol qn-table-index" role="rowheader" style={{ flex: `0 0 ${indexSize}` }}>
          {index}
        </div>
      )}
      {wide && columnFrom > 0 && <div className="qn-table-spacer" style={{ flex: `0 0 ${columnFrom * WIDE_COLUMN}px` }} />}
      {row
        ? row.cells.map((cell, k) => (
            <div key={k} className={cellClass} role="cell">
              <CellOf cell={cell} session={session} depth={depth} changes={changes} />
            </div>
          ))
        : Array.from({ length: cells }, (_, k) => <div key={k} className={cellClass} role="cell" />)}
      {extra && <div className="qn-table-td qn-table-morecol" role="cell" />}
    </div>
  );
});

/** A cell's value; an open container's nested table stands under its toggle. */
function CellOf({ cell, session, depth, changes }: { cell: CellData; session: TableSession; depth: number; changes: number }) {
  const open = session.openState(cell.path ?? '') ?? cell.open === true;
  return (
    <TableCell
      cell={cell}
      open={open}
      onToggle={() => void session.toggle(cell.path ?? '', depth)}
      nested={() => (
        <NearView>
          <TableBlock session={session} table={{ node: cell.node, path: cell.path ?? '', depth: depth + 1 }} changes={changes} />
        </NearView>
      )}
    />
  );
}

function isFresh(row: TableRowData | undefined): boolean {
  return row !== undefined && !(row as TableRowData & { stale?: boolean }).stale;
}
