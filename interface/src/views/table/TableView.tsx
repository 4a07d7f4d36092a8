// The table view: a banner over nested tables for reading. The core holds the table
// model (the forms, the grids' key unions, the open state); each drawn table asks for
// its own rows.
import { useEffect } from 'react';
import { t } from '../../shell/LocaleService';
import { useViewSession } from '../session/useViewSession';
import { fill } from './format';
import { TableBlock } from './TableBlock';
import { tableCalls as defaultCalls, type TableCalls, type TableOpenReply } from './tableCalls';
import { EMPTY_TABLE, TableSession } from './tableSession';
import './table.css';

export interface TableViewProps {
  /** The core's id of the Document shown, or null when there is none. */
  documentId: number | null;
  fontFamily: string;
  calls?: TableCalls;
}

export function bannerText(grid: TableOpenReply['grid']): string {
  if (!grid) return t('table.banner');
  const columns = grid.columns === 1 ? t('table.oneColumn') : fill(t('table.columns'), { n: grid.columns });
  const rows = grid.rows === 1 ? t('table.oneRow') : fill(t('table.rows'), { n: grid.rows });
  return fill(t('table.gridBanner'), { columns, rows });
}

export function TableView({ documentId, fontFamily, calls = defaultCalls }: TableViewProps) {
  const [session, snapshot] = useViewSession(() => new TableSession(calls), EMPTY_TABLE, [calls]);

  useEffect(() => {
    if (session) void session.open(documentId);
  }, [session, documentId]);

  const shown = documentId !== null && snapshot.status === 'open' && session !== null && snapshot.root !== null;
  return (
    <div
      className="qn-table-view"
      data-testid="table-view"
      data-table-status={snapshot.status}
      data-document-id={snapshot.documentId ?? ''}
      style={{ fontFamily }}
    >
      {shown ? (
        <>
          <div className="qn-table-banner" role="status" data-testid="table-banner">
            {bannerText(snapshot.grid)}
          </div>
          {snapshot.error && (
            <div className="qn-error" role="alert" data-testid="table-error">
              {snapshot.error}
            </div>
          )}
          <TableBlock
            key={snapshot.generation}
            session={session}
            table={{ node: snapshot.rootNode, path: '$', depth: 0 }}
            changes={snapshot.changes}
          />
        </>
      ) : documentId !== null && snapshot.status !== 'failed' ? (
        <div className="qn-table-body" />
      ) : (
        <div className="qn-table-empty" data-testid="table-empty">
          <p>{t('table.empty')}</p>
          {snapshot.error && (
            <p className="qn-error" role="alert">
              {snapshot.error}
            </p>
          )}
        </div>
      )}
    </div>
  );
}
