// The validation errors under the Validate tab's panes: a header to collapse the list or
// drag it taller, and a list that draws only the rows in view (a big document can break
// a schema in a hundred thousand places).
import { useEffect, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { t } from '../../shell/LocaleService';
import { CollapseIcon, GripIcon } from '../diff/diffIcons';
import { draggedHeight } from '../diff/diffText';
import type { ValidationError } from './schemaCalls';
import { shownMessage } from './schemaText';

export const ERROR_ROW_HEIGHT = 56;
const HEADER_HEIGHT = 40;
const OVERSCAN = 6;

function ErrorRow({ error, top }: { error: ValidationError; top: number }) {
  const message = shownMessage(error.message);
  return (
    <div className="qn-schema-error" style={{ top }} data-testid="schema-error" title={message === error.message ? undefined : error.message}>
      <div className="qn-schema-error-path">{error.path}</div>
      <div className="qn-schema-error-message">{message}</div>
    </div>
  );
}

export function ErrorsPanel({ errors }: { errors: ValidationError[] }) {
  const [expanded, setExpanded] = useState(true);
  const [height, setHeight] = useState(192);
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
  const first = Math.max(0, Math.floor(scrollTop / ERROR_ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(errors.length, Math.ceil((scrollTop + listHeight) / ERROR_ROW_HEIGHT) + OVERSCAN);
  const rows = [];
  for (let i = first; i < last; i++) rows.push(<ErrorRow key={i} error={errors[i]} top={i * ERROR_ROW_HEIGHT} />);

  return (
    <section className={`qn-diff-panel${dragging ? ' dragging' : ''}`} data-testid="schema-errors-panel">
      <div className={`qn-diff-panel-header${expanded ? ' draggable' : ''}`} onPointerDown={startDrag} data-testid="schema-errors-header">
        <button
          type="button"
          className="qn-diff-collapse"
          title={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-label={t(expanded ? 'diff.collapse' : 'diff.expand')}
          aria-expanded={expanded}
          data-testid="schema-errors-collapse"
          onClick={() => setExpanded((was) => !was)}
        >
          <CollapseIcon expanded={expanded} />
        </button>
        <span className="qn-diff-panel-title">{t('schema.errorsTitle')}</span>
        <span className="qn-diff-panel-hint">{t('diff.dragHint')}</span>
        <span className="qn-diff-grip">
          <GripIcon />
        </span>
      </div>
      <div
        className="qn-diff-list"
        style={{ height: listHeight }}
        data-testid="schema-errors-list"
        onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
      >
        <div className="qn-diff-list-body" style={{ height: errors.length * ERROR_ROW_HEIGHT }}>
          {rows}
        </div>
      </div>
    </section>
  );
}
