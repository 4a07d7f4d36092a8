// One row of the tree: marker, key and value (or the container's count).
import { memo } from 'react';
import { t } from '../../shell/LocaleService';
import type { TreeRowData } from './treeCalls';

export const ROW_HEIGHT = 28;
const INDENT_PX = 16;
const INDENT_START_PX = 4;

function marker(row: TreeRowData): string {
  if (!row.isComplex) return '';
  if (row.truncated) return '\u2022';
  return row.isExpanded ? '\u25bc' : '\u25b6';
}

function summary(row: TreeRowData): string {
  if (row.truncated) return t('tree.maxDepth');
  return row.kind === 'array' ? `[${row.childCount}]` : `{${row.childCount}}`;
}

export interface TreeRowProps {
  row: TreeRowData;
  start: number;
  selected: boolean;
  tabStop: boolean;
  /** Drawn from before the tree last changed, until the current row arrives. */
  stale: boolean;
}

export const TreeRow = memo(function TreeRow({ row, start, selected, tabStop, stale }: TreeRowProps) {
  const classes = ['qn-tree-row'];
  if (stale) classes.push('stale');
  if (selected) classes.push('selected');
  if (row.matchesSearch) classes.push('match');
  return (
    <div
      role="treeitem"
      className={classes.join(' ')}
      data-index={row.index}
      data-path={row.path}
      data-stale={stale ? 'true' : undefined}
      data-testid="tree-row"
      aria-level={row.level + 1}
      aria-selected={selected}
      aria-expanded={row.isComplex ? row.isExpanded : undefined}
      tabIndex={tabStop ? 0 : -1}
      style={{ transform: `translateY(${start}px)`, paddingLeft: row.level * INDENT_PX + INDENT_START_PX }}
    >
      <span className="qn-tree-marker" aria-hidden="true">
        {marker(row)}
      </span>
      <span className="qn-tree-key">{row.isComplex ? row.keyName : `${row.keyName}:`}</span>
      {row.isComplex ? (
        <span className={`qn-tree-count${row.truncated ? ' capped' : ''}`}>{summary(row)}</span>
      ) : (
        <span className={`qn-tree-value kind-${row.kind}`}>{row.valueText}</span>
      )}
    </div>
  );
});

/** A row whose content is still on its way from the core. */
export function PendingRow({ index, start, tabStop }: { index: number; start: number; tabStop: boolean }) {
  return (
    <div
      role="treeitem"
      className="qn-tree-row pending"
      data-index={index}
      aria-busy="true"
      aria-selected={false}
      tabIndex={tabStop ? 0 : -1}
      style={{ transform: `translateY(${start}px)` }}
    />
  );
}
