// The tree view: the button row with the breadcrumb, the path bar, the performance
// notice and the virtual rows. The core holds the tree (expanded set, limits, query);
// the selection is the workspace's, so it outlives this view.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { NotificationKind } from '../../shell/notify';
import { t } from '../../shell/LocaleService';
import { SearchIcon } from '../../shell/shellIcons';
import { Breadcrumb } from './Breadcrumb';
import { PathBar } from './PathBar';
import { treeCalls as defaultCalls, type BreadcrumbStep, type LocateReply, type TreeCalls, type TreeRowData } from './treeCalls';
import { TreeContextMenu, type CopyKind } from './TreeContextMenu';
import { TreeRows, type TreeRowsHandle } from './TreeRows';
import { useViewSession } from '../session/useViewSession';
import { EMPTY_SNAPSHOT, TreeSession } from './treeSession';
import './tree.css';

export const SEARCH_DEBOUNCE_MS = 150;
/** The depth cap in performance mode, named by the notice. */
export const PERFORMANCE_DEPTH_CAP = 8;

export interface TreeViewProps {
  /** The core's id of the Document shown, or null when there is none. */
  documentId: number | null;
  fontFamily: string;
  performanceMode: boolean;
  searchQuery: string;
  selectedPath: string;
  onSelectedPathChange(path: string): void;
  /** The search button is shown only when this is given. */
  onOpenSearch?: () => void;
  /** Told whether the current query leaves any row (for the search bar). */
  onSearchResult?: (hasResults: boolean) => void;
  clipboard: { writeText(text: string): Promise<void> };
  notify: Record<Extract<NotificationKind, 'success' | 'error'>, (message: string) => void>;
  calls?: TreeCalls;
}

const COPIED: Record<CopyKind, string> = {
  value: 'tree.valueCopied',
  path: 'tree.pathCopied',
  snippet: 'tree.snippetCopied',
};

interface Located {
  path: string;
  generation: number;
  reply: LocateReply;
}

export function TreeView(props: TreeViewProps) {
  const { documentId, performanceMode, searchQuery, selectedPath, onSelectedPathChange, onSearchResult } = props;
  const calls = props.calls ?? defaultCalls;
  const [session, snapshot] = useViewSession(() => new TreeSession(calls), EMPTY_SNAPSHOT, [calls]);
  const rows = useRef<TreeRowsHandle>(null);
  const [menu, setMenu] = useState<{ row: TreeRowData; x: number; y: number } | null>(null);
  const [located, setLocated] = useState<Located | null>(null);
  const [steps, setSteps] = useState<BreadcrumbStep[]>([]);

  // What the core's tree was last told; opening a tree tells it both at once.
  const latest = useRef({ performanceMode, searchQuery });
  latest.current = { performanceMode, searchQuery };
  const applied = useRef({ performanceMode, query: '' });

  useEffect(() => {
    if (!session) return;
    const { performanceMode: mode, searchQuery: query } = latest.current;
    applied.current = { performanceMode: mode, query: query.trim() };
    void session.open(documentId, mode, query);
  }, [session, documentId]);

  useEffect(() => {
    if (!session || applied.current.performanceMode === performanceMode) return;
    applied.current.performanceMode = performanceMode;
    void session.setMode(performanceMode);
  }, [session, performanceMode]);

  // The query reaches the core once typing pauses; the filtering is the core's.
  useEffect(() => {
    if (!session || searchQuery.trim() === applied.current.query) return undefined;
    const timer = setTimeout(() => {
      applied.current.query = searchQuery.trim();
      void session.setQuery(searchQuery);
    }, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [session, searchQuery]);

  useEffect(() => {
    onSearchResult?.(snapshot.hasResults);
  }, [onSearchResult, snapshot.hasResults]);

  // The selection's row and type, again whenever the rows change shape.
  const open = snapshot.status === 'open';
  useEffect(() => {
    if (!session || !open) return undefined;
    let live = true;
    const generation = snapshot.generation;
    void session.locate(selectedPath).then((reply) => {
      if (live && reply) setLocated({ path: selectedPath, generation, reply });
    });
    return () => {
      live = false;
    };
  }, [session, open, snapshot.generation, selectedPath]);

  useEffect(() => {
    let live = true;
    calls
      .breadcrumb(selectedPath)
      .then((next) => live && setSteps(next))
      .catch(() => live && setSteps([{ label: selectedPath, path: selectedPath }]));
    return () => {
      live = false;
    };
  }, [calls, selectedPath]);

  // Always told: a key handled after others may carry an older render's selection.
  const select = useCallback((row: TreeRowData) => onSelectedPathChange(row.path), [onSelectedPathChange]);

  const toggle = useCallback(
    async (row: TreeRowData, expand?: boolean) => session?.toggle(row.node, expand),
    [session],
  );

  const openMenu = useCallback((row: TreeRowData, x: number, y: number) => setMenu({ row, x, y }), []);
  // The keyboard focus goes back to the row the menu was opened on.
  const menuShown = useRef(menu);
  menuShown.current = menu;
  const closeMenu = useCallback(() => {
    const shown = menuShown.current;
    setMenu(null);
    if (shown) requestAnimationFrame(() => rows.current?.reveal(shown.row.index, true));
  }, []);

  const copy = async (row: TreeRowData, kind: CopyKind) => {
    try {
      if (!session) throw new Error('No tree');
      const text = kind === 'path' ? row.path : await session.copy(row.node, kind);
      await props.clipboard.writeText(text);
      props.notify.success(t(COPIED[kind]));
    } catch {
      props.notify.error(t('tree.copyFailed'));
    }
  };

  const onStep = (path: string) => {
    onSelectedPathChange(path);
    void session?.locate(path, true).then((reply) => {
      if (reply && reply.row >= 0) rows.current?.reveal(reply.row, false);
    });
  };

  const shown = open && snapshot.rootKind !== null && snapshot.rootKind !== 'null';
  const current = located && located.path === selectedPath ? located : null;
  const selectedIndex = current && current.generation === snapshot.generation ? current.reply.row : -1;
  const type = current ? (current.reply.row >= 0 ? current.reply.kind : current.reply.firstRowKind) : '';

  return (
    <div className="qn-tree-view" data-testid="tree-view" data-tree-status={snapshot.status}>
      <div className="qn-tree-toolbar">
        {props.onOpenSearch && (
          <button
            type="button"
            className="qn-tree-button qn-tree-search-button"
            title={t('tree.search')}
            aria-label={t('tree.searchLabel')}
            data-testid="tree-search-button"
            id="tour-btn-tree-search"
            onClick={props.onOpenSearch}
          >
            <SearchIcon />
          </button>
        )}
        <button
          type="button"
          className="qn-tree-button"
          data-testid="tree-expand-all"
          onClick={() => void session?.expandAll()}
        >
          {t('tree.expandAll')}
        </button>
        <button
          type="button"
          className="qn-tree-button"
          data-testid="tree-collapse-all"
          onClick={() => void session?.collapseAll()}
        >
          {t('tree.collapseAll')}
        </button>
        {shown && <Breadcrumb steps={steps} onStep={onStep} />}
      </div>
      {shown && session ? (
        <>
          <PathBar path={selectedPath} type={type} nodeCount={snapshot.nodeCount} depth={snapshot.depth} />
          {snapshot.error && (
            <div className="qn-tree-error qn-error" role="alert" data-testid="tree-error">
              {snapshot.error}
            </div>
          )}
          {performanceMode && (
            <div className="qn-tree-notice" role="note" data-testid="tree-performance-notice">
              {`${t('tree.performanceNotice')}${PERFORMANCE_DEPTH_CAP}.`}
            </div>
          )}
          <TreeRows
            ref={rows}
            session={session}
            rowCount={snapshot.rowCount}
            generation={snapshot.generation}
            selectedPath={selectedPath}
            selectedIndex={selectedIndex}
            fontFamily={props.fontFamily}
            onSelect={select}
            onToggle={toggle}
            onContextMenu={openMenu}
          />
        </>
      ) : snapshot.status === 'opening' ? (
        <div className="qn-tree-body" />
      ) : (
        <div className="qn-tree-empty" data-testid="tree-empty">
          <p className="qn-tree-empty-title">{t('tree.emptyTitle')}</p>
          <p className="qn-tree-empty-hint">{t('tree.emptyHint')}</p>
          {snapshot.error && (
            <p className="qn-error" role="alert">
              {snapshot.error}
            </p>
          )}
        </div>
      )}
      {menu && (
        <TreeContextMenu
          x={menu.x}
          y={menu.y}
          onClose={closeMenu}
          onChoose={(kind) => {
            closeMenu();
            void copy(menu.row, kind);
          }}
        />
      )}
    </div>
  );
}
