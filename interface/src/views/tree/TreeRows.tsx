// The virtual list of rows: only the rows in view and 16 on either side are drawn, and
// only their window is asked of the core. Pointer and keyboard work on the row under
// them through one handler on the list.
import { useEffect, useImperativeHandle, useRef, useState, type FocusEvent, type KeyboardEvent, type MouseEvent, type Ref } from 'react';
import { useFixedRows } from '../session/useFixedRows';
import { t } from '../../shell/LocaleService';
import type { TreeRowData } from './treeCalls';
import { PendingRow, ROW_HEIGHT, TreeRow } from './TreeRow';
import type { TreeSession } from './treeSession';

export const OVERSCAN_ROWS = 16;

const TREE_KEYS = ['Enter', ' ', 'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp', 'Home', 'End', 'PageUp', 'PageDown'];

export interface TreeRowsHandle {
  /** Scrolls the row into view (if needed) and moves the keyboard focus to it. */
  reveal(index: number, focus: boolean): void;
}

export interface TreeRowsProps {
  session: TreeSession;
  rowCount: number;
  generation: number;
  selectedPath: string;
  /** The selected row's index, -1 when no shown row has the selected path. */
  selectedIndex: number;
  fontFamily: string;
  onSelect(row: TreeRowData): void;
  onToggle(row: TreeRowData, expand?: boolean): Promise<unknown>;
  onContextMenu(row: TreeRowData, x: number, y: number): void;
  ref?: Ref<TreeRowsHandle>;
}

function rowIndexOf(target: EventTarget | null): number | null {
  const element = (target as HTMLElement | null)?.closest?.('[data-index]');
  if (!element) return null;
  const index = Number((element as HTMLElement).dataset.index);
  return Number.isInteger(index) ? index : null;
}

function opens(row: TreeRowData): boolean {
  return row.isComplex && !row.truncated;
}

export function TreeRows(props: TreeRowsProps) {
  const { session, rowCount, generation, selectedPath, selectedIndex, onSelect, onToggle, onContextMenu } = props;
  const scroller = useRef<HTMLDivElement>(null);
  const [pendingFocus, setPendingFocus] = useState<number | null>(null);
  // Keys are handled one after another, each on the row the previous one moved to, even
  // when they come faster than the rows arrive from the core.
  const keyQueue = useRef<Promise<unknown>>(Promise.resolve());
  const active = useRef<number | null>(null);

  const virtualizer = useFixedRows(scroller, rowCount, ROW_HEIGHT, OVERSCAN_ROWS);
  const items = virtualizer.items;
  const first = items.length > 0 ? items[0].index : 0;
  const last = items.length > 0 ? items[items.length - 1].index : -1;

  useEffect(() => {
    if (last >= first) session.want(first, last);
  }, [session, first, last, generation]);

  // Bounds from the session, not from this render: keys may run before the next one.
  const reveal = (index: number, focus: boolean) => {
    if (index < 0 || index >= session.cache.rowCount) return;
    virtualizer.scrollToIndex(index);
    if (focus) setPendingFocus(index);
  };
  useImperativeHandle(props.ref, () => ({ reveal }));

  // The focus follows once the row is drawn (after the scroll, or once its content came).
  useEffect(() => {
    if (pendingFocus === null) return;
    const element = scroller.current?.querySelector<HTMLElement>(`[data-index="${pendingFocus}"]`);
    if (!element) {
      // Asked for before this render knew the row: scroll again now that it does.
      if (pendingFocus < rowCount && (pendingFocus < first || pendingFocus > last)) {
        virtualizer.scrollToIndex(pendingFocus);
      }
      return;
    }
    element.focus();
    setPendingFocus(null);
  });

  const move = async (index: number) => {
    const row = await session.rowAt(index);
    if (!row) return;
    active.current = index;
    onSelect(row);
    reveal(index, true);
  };

  const runKey = async (key: string, index: number) => {
    if (key === 'ArrowDown' || key === 'ArrowUp') return move(key === 'ArrowDown' ? index + 1 : index - 1);
    // Home, End and the page keys move the selection as far as the list goes, however long.
    const count = session.cache.rowCount;
    if (key === 'Home' || key === 'End') return move(key === 'Home' ? 0 : count - 1);
    if (key === 'PageDown') return move(Math.min(count - 1, index + virtualizer.pageRows));
    if (key === 'PageUp') return move(Math.max(0, index - virtualizer.pageRows));
    const row = await session.rowAt(index);
    if (!row) return undefined;
    if (key === 'Enter' || key === ' ') {
      onSelect(row);
      return opens(row) ? onToggle(row) : undefined;
    }
    if (key === 'ArrowRight' && opens(row) && !row.isExpanded) return onToggle(row, true);
    if (key === 'ArrowLeft' && row.isComplex && row.isExpanded) return onToggle(row, false);
    return undefined;
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (!TREE_KEYS.includes(event.key)) return;
    const index = rowIndexOf(event.target);
    if (index === null) return;
    event.preventDefault();
    const key = event.key;
    keyQueue.current = keyQueue.current.then(() => runKey(key, active.current ?? index)).catch(() => {});
  };

  // A row drawn from before the last change answers once its current content is known,
  // and only if that is still the same value.
  const currentRow = async (index: number): Promise<TreeRowData | undefined> => {
    const held = session.cache.freshRow(index);
    if (held) return held;
    const shown = session.cache.shownRow(index);
    if (!shown) return undefined;
    const row = await session.rowAt(index);
    return row && row.node === shown.node ? row : undefined;
  };

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const index = rowIndexOf(event.target);
    if (index === null) return;
    active.current = index;
    void currentRow(index).then((row) => {
      if (!row) return;
      onSelect(row);
      if (opens(row)) void onToggle(row);
    });
  };

  const onRightClick = (event: MouseEvent<HTMLDivElement>) => {
    const index = rowIndexOf(event.target);
    if (index === null) return;
    event.preventDefault();
    const { clientX, clientY } = event;
    active.current = index;
    void currentRow(index).then((row) => {
      if (!row) return;
      onSelect(row);
      onContextMenu(row, clientX, clientY);
    });
  };

  const onFocus = (event: FocusEvent<HTMLDivElement>) => {
    const index = rowIndexOf(event.target);
    if (index !== null) active.current = index;
  };

  // Only one row is in the tab order: the selected one, or the first while the
  // selection has no shown row, so the tree can still be reached from the keyboard.
  const tabStop = selectedIndex >= 0 && selectedIndex < rowCount ? selectedIndex : 0;

  return (
    <div
      ref={scroller}
      className="qn-tree-scroll"
      role="tree"
      aria-label={t('tree.tree')}
      data-testid="tree-rows"
      data-row-count={rowCount}
      style={{ fontFamily: props.fontFamily }}
      onKeyDown={onKeyDown}
      onClick={onClick}
      onContextMenu={onRightClick}
      onFocus={onFocus}
    >
      <div className="qn-tree-extent" role="none" style={{ height: virtualizer.totalSize }}>
        {items.map((item) => {
          const fresh = session.cache.freshRow(item.index);
          const row = fresh ?? session.cache.shownRow(item.index);
          return row ? (
            <TreeRow
              key={item.index}
              row={row}
              start={item.start}
              selected={row.path === selectedPath}
              tabStop={item.index === tabStop}
              stale={!fresh}
            />
          ) : (
            <PendingRow key={item.index} index={item.index} start={item.start} tabStop={item.index === tabStop} />
          );
        })}
      </div>
    </div>
  );
}
