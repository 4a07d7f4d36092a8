// The list of differences under the two panes: a header to collapse it or drag it
// taller, and a list that draws only the rows in view (a comparison of two big
// documents can find a hundred thousand differences).
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import type { DiffEntry } from './diffCalls';
import type { DiffPages } from './diffPages';
import { CollapseIcon, GripIcon } from './diffIcons';
import { draggedHeight, entryPath, shownValue } from './diffText';

export const ROW_HEIGHT = 52;
const HEADER_HEIGHT = 40;
const OVERSCAN = 6;

function copyWhole(whole: string) {
  navigator.clipboard.writeText(whole).then(
    () => notify.info(t('diff.valueCopied')),
    () => notify.error(t('diff.copyFailed')),
  );
}

/** A value as compact JSON; a clamped one copies its whole text when clicked. */
function Value({ value, className }: { value: unknown; className?: string }) {
  const shown = shownValue(value);
  if (!shown.clamped) return <code className={className}>{shown.text}</code>;
  return (
    <button type="button" className={`qn-diff-clamped ${className ?? ''}`} title={t('diff.copyValue')} data-testid="diff-clamped" onClick={() => copyWhole(shown.whole)}>
      <code>{shown.text}</code>
    </button>
  );
}

function EntryRow({ entry, top }: { entry: DiffEntry; top: number }) {
  return (
    <div className={`qn-diff-entry ${entry.type}`} style={{ top }} data-testid="diff-entry">
      <div className="qn-diff-path">{entryPath(entry, t('diff.root'))}</div>
      <div className="qn-diff-line">
        {entry.type === 'added' && (
          <>
            {t('diff.added')} <Value value={entry.value} />
          </>
        )}
        {entry.type === 'removed' && (
          <>
            {t('diff.removed')} <Value value={entry.value} />
          </>
        )}
        {entry.type === 'modified' && (
          <>
            {t('diff.changedFrom')} <Value value={entry.left} className="qn-diff-old" /> {t('diff.to')}{' '}
            <Value value={entry.right} className="qn-diff-new" />
          </>
        )}
      </div>
    </div>
  );
}

export function DiffPanel({ pages, fontFamily }: { pages: DiffPages; fontFamily: string }) {
  const [expanded, setExpanded] = useState(true);
  const [height, setHeight] = useState(192);
  const [dragging, setDragging] = useState(false);
  const [scrollTop, setScrollTop] = useState(0);
  const list = useRef<HTMLDivElement>(null);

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
  const first = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(pages.total, Math.ceil((scrollTop + listHeight) / ROW_HEIGHT) + OVERSCAN);
  const rows = [];
  for (let i = first; i < last; i++) {
    const entry = pages.entry(i);
    // A row whose page is on its way keeps its place, empty, until the page arrives.
    rows.push(entry ? <EntryRow key={i} entry={entry} top={i * ROW_HEIGHT} /> : <div key={i} className="qn-diff-entry" style={{ top: i * ROW_HEIGHT }} />);
  }

  return (
    <section className={`qn-diff-panel${dragging ? ' dragging' : ''}`} data-testid="diff-panel">
      <div className={`qn-diff-panel-header${expanded ? ' draggable' : ''}`} onPointerDown={startDrag} data-testid="diff-panel-header">
        <button
          type="button"
          className="qn-diff-collapse"
          title={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-label={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-expanded={expanded}
          data-testid="diff-collapse"
          onClick={() => setExpanded((was) => !was)}
        >
          <CollapseIcon expanded={expanded} />
        </button>
        <span className="qn-diff-panel-title">{t('diff.differencesTitle')}</span>
        <span className="qn-diff-panel-hint">{t('diff.dragHint')}</span>
        <span className="qn-diff-grip">
          <GripIcon />
        </span>
      </div>
      <div
        className="qn-diff-list"
        ref={list}
        style={{ height: listHeight, fontFamily }}
        data-testid="diff-list"
        onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      >
        <div className="qn-diff-list-body" style={{ height: pages.total * ROW_HEIGHT }}>
          {rows}
        </div>
      </div>
    </section>
  );
}
