// The two kinds of card on the canvas. A card is exactly its declared size (the layout
// used it); the footer line hangs below it. Every nested row or cell has its outgoing
// connection point on the right edge, level with it.
import { memo } from 'react';
import { Handle, Position, type Node, type NodeProps } from '@xyflow/react';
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

function Value({ cell }: { cell: GraphCell }) {
  if (cell.kind === 'empty') return <span className="qn-graph-muted">{t('nodeGraph.emptyCell')}</span>;
  if (cell.kind === 'nested') return <span className="qn-graph-muted">{nestedText(cell.childCount)}</span>;
  return (
    <>
      <span className={`qn-graph-value qn-value-${cell.valueType ?? 'null'}`}>{cell.valueText}</span>
      {cell.truncated && (
        <span className="qn-graph-trunc" title={t('nodeGraph.truncatedTip')}>
          {t('nodeGraph.truncated')}
        </span>
      )}
    </>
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
      <Handle type="target" position={Position.Left} isConnectable={false} />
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
            <span className="qn-graph-cell-value">
              <Value cell={row} />
            </span>
            {row.kind === 'nested' && row.handleId && (
              <Handle
                type="source"
                id={row.handleId}
                position={Position.Right}
                isConnectable={false}
                style={{ top: objectHandleTop(index) }}
              />
            )}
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
      <Handle type="target" position={Position.Left} isConnectable={false} />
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
            <span key={c} className="qn-graph-cell">
              <Value cell={cell} />
            </span>
          ))}
        </div>
      ))}
      {card.tableRows.flatMap((row, r) =>
        row.cells.map((cell, c) =>
          cell.kind === 'nested' && cell.handleId ? (
            <Handle
              key={cell.handleId}
              type="source"
              id={cell.handleId}
              position={Position.Right}
              isConnectable={false}
              style={{ top: tableHandleTop(r, c) }}
            />
          ) : null,
        ),
      )}
      <Footer text={cardFooter(card)} />
    </div>
  );
});

export const CARD_TYPES = { object: ObjectCard, table: TableCard };
