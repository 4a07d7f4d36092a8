// A list panel under a tool's panes (the diff's differences, the schema's errors): a
// header to collapse the list or drag it taller, and a list that draws only the rows in
// view, since one answer can hold a hundred thousand rows.
import { Fragment, useEffect, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { t } from '../shell/LocaleService';
import { CollapseIcon, GripIcon } from './diff/diffIcons';
import { draggedHeight } from './diff/diffText';
import type { RangePages } from './rangePages';

const INITIAL_HEIGHT = 192;
const HEADER_HEIGHT = 40;
const OVERSCAN = 6;

export interface ResizablePanelProps<T> {
  title: string;
  /** The list's rows, each `rowHeight` px tall. */
  pages: RangePages<T>;
  rowHeight: number;
  /** Draws a row at `top` px. */
  row(item: T, top: number): ReactNode;
  /** The class of a row whose page is on its way: it keeps its place, empty, until the page arrives. */
  pendingClass: string;
  /** The test ids' common start: `<testId>-panel`, `-header`, `-collapse`, `-list`. */
  testId: string;
  fontFamily?: string;
}

export function ResizablePanel<T>({ title, pages, rowHeight, row, pendingClass, testId, fontFamily }: ResizablePanelProps<T>) {
  const total = pages.total;
  const [expanded, setExpanded] = useState(true);
  const [height, setHeight] = useState(INITIAL_HEIGHT);
  const [dragging, setDragging] = useState(false);
  const [scrollTop, setScrollTop] = useState(0);

  useEffect(() => {
    if (!dragging) return undefined;
    document.body.classList.add('qn-diff-resizing');
    return () => document.body.classList.remove('qn-diff-resizing');
  }, [dragging]);

  const startDrag = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!expanded || event.button !== 0) return;
    if ((event.target as HTMLElement).closest('button')) return;
    event.preventDefault();
    const startY = event.clientY;
    const startHeight = height;
    setDragging(true);
    const onMove = (move: PointerEvent) => {
      // A release the window never saw (outside it, or swallowed) still ends the drag.
      if ((move.buttons & 1) === 0) onUp();
      else setHeight(draggedHeight(startHeight, startY, move.clientY));
    };
    const ends = ['pointerup', 'pointercancel', 'mouseup', 'blur'] as const;
    const onUp = () => {
      setDragging(false);
      window.removeEventListener('pointermove', onMove);
      for (const end of ends) window.removeEventListener(end, onUp);
    };
    window.addEventListener('pointermove', onMove);
    for (const end of ends) window.addEventListener(end, onUp);
  };

  const listHeight = expanded ? height - HEADER_HEIGHT : 0;
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const last = Math.min(total, Math.ceil((scrollTop + listHeight) / rowHeight) + OVERSCAN);
  const rows = [];
  for (let i = first; i < last; i++) {
    const item = pages.row(i);
    const top = i * rowHeight;
    rows.push(item === undefined ? <div key={i} className={pendingClass} style={{ top }} /> : <Fragment key={i}>{row(item, top)}</Fragment>);
  }

  return (
    <section className={`qn-diff-panel${dragging ? ' dragging' : ''}`} data-testid={`${testId}-panel`}>
      <div className={`qn-diff-panel-header${expanded ? ' draggable' : ''}`} onPointerDown={startDrag} data-testid={`${testId}-header`}>
        <button
          type="button"
          className="qn-diff-collapse"
          title={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-label={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-expanded={expanded}
          data-testid={`${testId}-collapse`}
          onClick={() => setExpanded((was) => !was)}
        >
          <CollapseIcon expanded={expanded} />
        </button>
        <span className="qn-diff-panel-title">{title}</span>
        <span className="qn-diff-panel-hint">{t('diff.dragHint')}</span>
        <span className="qn-diff-grip">
          <GripIcon />
        </span>
      </div>
      <div
        className="qn-diff-list"
        style={{ height: listHeight, fontFamily }}
        data-testid={`${testId}-list`}
        onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      >
        <div className="qn-diff-list-body" style={{ height: total * rowHeight }}>
          {rows}
        </div>
      </div>
    </section>
  );
}
