// One cell's value: a primitive in its value colour, a clamped long string, or the
// toggle of a nested object or array with its table under it when open.
import { useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { t } from '../../shell/LocaleService';
import { fill } from './format';
import type { CellData } from './tableCalls';

function Chevron({ open }: { open: boolean }) {
  return (
    <svg className="qn-table-chevron" width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
      <path d={open ? 'M2.5 4.5 6 8l3.5-3.5' : 'M4.5 2.5 8 6 4.5 9.5'} fill="none" stroke="currentColor" strokeWidth="1.6" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

/** A string past the clamp: two lines until it has the focus. */
function ClampedString({ cell }: { cell: CellData }) {
  const [expanded, setExpanded] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const hadFocus = useRef(false);
  const text = cell.text ?? '';
  const whole = text.length >= 2 ? text.slice(1, -1) : text;
  const length = cell.length ?? 0;
  const onClick = (event: MouseEvent<HTMLButtonElement>) => {
    // A click from the keyboard (detail 0) comes while the button has the focus.
    const focusedBefore = event.detail === 0 || hadFocus.current;
    hadFocus.current = false;
    if (focusedBefore) setExpanded((shown) => !shown);
    else if (document.activeElement !== button.current) button.current?.focus();
  };
  return (
    <span className="qn-table-long">
      <button
        ref={button}
        type="button"
        className={`qn-table-value qn-value-string qn-table-clamp${expanded ? ' qn-table-clamp-open' : ''}`}
        title={whole}
        aria-label={t(expanded ? 'table.hideFull' : 'table.showFull')}
        aria-expanded={expanded}
        data-testid="table-clamped"
        onMouseDown={() => {
          hadFocus.current = document.activeElement === button.current;
        }}
        onFocus={() => setExpanded(true)}
        onBlur={() => setExpanded(false)}
        onClick={onClick}
      >
        {/* Clamped inside: WebKit does not clamp the lines of a button itself. */}
        <span className="qn-table-clamp-text">{text}</span>
      </button>
      {!expanded && (
        <span className="qn-table-badge" title={fill(t('table.truncatedTip'), { n: length })} data-testid="table-badge">
          {fill(t('table.truncatedBadge'), { n: length })}
        </span>
      )}
    </span>
  );
}

export interface TableCellProps {
  cell: CellData;
  /** Whether a container's nested table shows (the user's last change, else the core's word). */
  open: boolean;
  onToggle(cell: CellData): void;
  /** The nested table of an open container. */
  nested(cell: CellData): ReactNode;
}

export function TableCell({ cell, open, onToggle, nested }: TableCellProps) {
  if (cell.missing) return <span className="qn-table-missing">{t('table.missing')}</span>;
  if (cell.kind === 'object' || cell.kind === 'array') {
    const label = cell.kind === 'array' ? `[${cell.count ?? 0}]` : `{${cell.count ?? 0}}`;
    return (
      <div className="qn-table-nested">
        <button
          type="button"
          className="qn-table-toggle"
          aria-expanded={open}
          data-testid="table-toggle"
          data-path={cell.path}
          onClick={() => onToggle(cell)}
        >
          <Chevron open={open} />
          <span>{label}</span>
        </button>
        {open && nested(cell)}
      </div>
    );
  }
  if (cell.kind === 'string' && cell.clamped) return <ClampedString cell={cell} />;
  return <span className={`qn-table-value qn-value-${cell.kind}`}>{cell.text}</span>;
}
