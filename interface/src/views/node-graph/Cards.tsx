// The two kinds of card on the canvas. A card is exactly its declared size (the layout
// used it); the footer line hangs below it. Every nested row or cell has its outgoing
// connection point on the right edge, level with it (drawn with the edges, EdgeLayer).
import { memo } from 'react';
import type { Node, NodeProps } from '@xyflow/react';
import { t } from '../../shell/LocaleService';
import { cardFooter, nestedText } from './cardTexts';
import type { GraphCell, ObjectCardData, TableCardData } from './nodeGraphCalls';

export const OBJECT_ROW_HEIGHT = 28;
export const TABLE_HEADER_HEIGHT = 32;
export const TABLE_ROW_HEIGHT = 30;
export const TABLE_CORNER_WIDTH = 96;
export const TABLE_COLUMN_WIDTH = 108;

/** Where a nested row's connection point sits, from the card's top. */
export function objectHandleTop(row: number): number {
  return OBJECT_ROW_HEIGHT * row + OBJECT_ROW_HEIGHT / 2;
}

/** Where a nested table cell's connection point sits, from the card's top. */
export function tableHandleTop(row: number, column: number): number {
  return TABLE_HEADER_HEIGHT + TABLE_ROW_HEIGHT * row + 15 + 4 * column;
}

export interface CardNodeData<C> extends Record<string, unknown> {
  card: C;
  highlighted: boolean;
}

export type ObjectCardNode = Node<CardNodeData<ObjectCardData>, 'object'>;
export type TableCardNode = Node<CardNodeData<TableCardData>, 'table'>;
export type CardNode = ObjectCardNode | TableCardNode;

/**
 * A row's or cell's value as one element: a card holds thousands of them and the window
 * keeps every element up to date while the canvas moves. The "trunc" badge is the only
 * child, and only on a clamped string.
 */
function Value({ cell, className }: { cell: GraphCell; className: string }) {
  if (cell.kind === 'empty') return <span className={`${className} qn-graph-muted`}>{t('nodeGraph.emptyCell')}</span>;
  if (cell.kind === 'nested') return <span className={`${className} qn-graph-muted`}>{nestedText(cell.childCount)}</span>;
  return (
    <span className={`${className} qn-value-${cell.valueType ?? 'null'}${cell.truncated ? ' qn-graph-clamped' : ''}`}>
      {cell.truncated ? <span className="qn-graph-text">{cell.valueText}</span> : cell.valueText}
      {cell.truncated && (
        <span className="qn-graph-trunc" title={t('nodeGraph.truncatedTip')}>
          {t('nodeGraph.truncated')}
        </span>
      )}
    </span>
  );
}

function Footer({ text }: { text: string | null }) {
  return text === null ? null : (
    <div className="qn-graph-footer" data-testid="graph-card-footer">
      {text}
    </div>
  );
}

function cardClass(kind: string, highlighted: boolean): string {
  return `qn-graph-card qn-graph-${kind}${highlighted ? ' highlighted' : ''}`;
}

// The canvas draws a card again whenever it moves (every frame of a drag); the body is
// drawn again only when the card or its mark changes.
export const ObjectCard = memo(function ObjectCard({ data }: NodeProps<ObjectCardNode>) {
  return <ObjectCardBody card={data.card} highlighted={data.highlighted} />;
});

export const TableCard = memo(function TableCard({ data }: NodeProps<TableCardNode>) {
  return <TableCardBody card={data.card} highlighted={data.highlighted} />;
});

const ObjectCardBody = memo(function ObjectCardBody({ card, highlighted }: { card: ObjectCardData; highlighted: boolean }) {
  return (
    <div
      className={cardClass('object', highlighted)}
      data-testid="graph-card"
      data-card-id={card.id}
      data-highlighted={highlighted ? 'true' : 'false'}
    >
      {card.rows.length === 0 ? (
        <div className="qn-graph-row qn-graph-muted">{t('nodeGraph.emptyObject')}</div>
      ) : (
        card.rows.map((row, index) => (
          <div className="qn-graph-row" key={index}>
            {row.keyShown !== '' && (
              <span className="qn-graph-key" title={row.key !== row.keyShown ? row.key : undefined}>
                {row.keyShown}
              </span>
            )}
            <Value cell={row} className="qn-graph-value" />
          </div>
        ))
      )}
      <Footer text={cardFooter(card)} />
    </div>
  );
});

const TableCardBody = memo(function TableCardBody({ card, highlighted }: { card: TableCardData; highlighted: boolean }) {
  const template = `${TABLE_CORNER_WIDTH}px repeat(${Math.max(card.columns.length, 1)}, ${TABLE_COLUMN_WIDTH}px)`;
  return (
    <div
      className={cardClass('table', highlighted)}
      data-testid="graph-card"
      data-card-id={card.id}
      data-highlighted={highlighted ? 'true' : 'false'}
    >
      <div className="qn-graph-table-head" style={{ gridTemplateColumns: template }}>
        <span />
        {card.columns.map((column, c) => (
          <span key={c} className="qn-graph-column" title={column.name !== column.shown ? column.name : undefined}>
            {column.shown}
          </span>
        ))}
      </div>
      {card.tableRows.map((row, r) => (
        <div className="qn-graph-table-row" key={r} style={{ gridTemplateColumns: template }}>
          <span className="qn-graph-key" title={row.rowKey !== row.rowKeyShown ? row.rowKey : undefined}>
            {row.rowKeyShown}
          </span>
          {row.cells.map((cell, c) => (
            <Value key={c} cell={cell} className="qn-graph-cell" />
          ))}
        </div>
      ))}
      <Footer text={cardFooter(card)} />
    </div>
  );
});

export const CARD_TYPES = { object: ObjectCard, table: TableCard };
