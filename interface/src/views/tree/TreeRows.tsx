// The virtual list of rows: only the rows in view and 16 on either side are drawn, and
// only their window is asked of the core. Pointer and keyboard work on the row under
// them through one handler on the list.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent, type MouseEvent, type Ref } from 'react';
import { t } from '../../shell/LocaleService';
import type { TreeRowData } from './treeCalls';
import { PendingRow, ROW_HEIGHT, TreeRow } from './TreeRow';
import type { TreeSession } from './treeSession';

export const OVERSCAN_ROWS = 16;

export interface TreeRowsHandle {
  /** Scrolls the row into view (if needed) and moves the keyboard focus to it. */
  reveal(index: number, focus: boolean): void;
}

export interface TreeRowsProps {
  session: TreeSession;
  rowCount: number;
  generation: number;
  version: number;
  selectedPath: string;
  /** The selected row's index, -1 when no shown row has the selected path. */
  selectedIndex: number;
  fontFamily: string;
  onSelect(row: TreeRowData): void;
  onToggle(row: TreeRowData, expand?: boolean): void;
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

  const virtualizer = useVirtualizer({
    count: rowCount,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: OVERSCAN_ROWS,
    useFlushSync: false,
  });
  const items = virtualizer.getVirtualItems();
  const first = items.length > 0 ? items[0].index : 0;
  const last = items.length > 0 ? items[items.length - 1].index : -1;

  useEffect(() => {
    if (last >= first) session.want(first, last);
  }, [session, first, last, generation]);

  const reveal = (index: number, focus: boolean) => {
    if (index < 0 || index >= rowCount) return;
    virtualizer.scrollToIndex(index, { align: 'auto' });
    if (focus) setPendingFocus(index);
  };
  useImperativeHandle(props.ref, () => ({ reveal }));

  // The focus follows once the row is drawn (after the scroll, or once its content came).
  useEffect(() => {
    if (pendingFocus === null) return;
    const element = scroller.current?.querySelector<HTMLElement>(`[data-index="${pendingFocus}"]`);
    if (!element) return;
    element.focus();
    setPendingFocus(null);
  });

  const move = async (index: number) => {
    if (index < 0 || index >= rowCount) return;
    const row = await session.rowAt(index);
    if (!row) return;
    onSelect(row);
    reveal(index, true);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const index = rowIndexOf(event.target);
    if (index === null) return;
    const row = session.cache.freshRow(index);
    switch (event.key) {
      case 'Enter':
      case ' ':
        event.preventDefault();
        if (!row) return;
        onSelect(row);
        if (opens(row)) onToggle(row);
        return;
      case 'ArrowRight':
        event.preventDefault();
        if (row && opens(row) && !row.isExpanded) onToggle(row, true);
        return;
      case 'ArrowLeft':
        event.preventDefault();
        if (row && row.isComplex && row.isExpanded) onToggle(row, false);
        return;
      case 'ArrowDown':
        event.preventDefault();
        void move(index + 1);
        return;
      case 'ArrowUp':
        event.preventDefault();
        void move(index - 1);
        return;
      default:
    }
  };

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const index = rowIndexOf(event.target);
    const row = index === null ? undefined : session.cache.freshRow(index);
    if (!row) return;
    onSelect(row);
    if (opens(row)) onToggle(row);
  };

  const onRightClick = (event: MouseEvent<HTMLDivElement>) => {
    const index = rowIndexOf(event.target);
    if (index === null) return;
    event.preventDefault();
    const row = session.cache.freshRow(index);
    if (!row) return;
    onSelect(row);
    onContextMenu(row, event.clientX, event.clientY);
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
    >
      <div className="qn-tree-extent" role="none" style={{ height: virtualizer.getTotalSize() }}>
        {items.map((item) => {
          const row = session.cache.shownRow(item.index);
          return row ? (
            <TreeRow
              key={item.index}
              row={row}
              start={item.start}
              selected={row.path === selectedPath}
              tabStop={item.index === tabStop}
            />
          ) : (
            <PendingRow key={item.index} index={item.index} start={item.start} tabStop={item.index === tabStop} />
          );
        })}
      </div>
    </div>
  );
}
