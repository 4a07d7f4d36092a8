// The workspace: the navigation bar's tab row, the action toolbar, the editor and the
// view (side by side in dual mode), the parse status line and the two dialogs. The
// state lives in the workspace store, so it survives visits to the tool screens; the
// start-up, the document file session, the shortcuts and the tour live in hooks of
// their own.
import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import { CodeEditorPane } from '../editor/CodeEditorPane';
import { useEditorPreferences } from '../editor/EditorPreferences';
import { loadEditor } from '../editor/loadEditor';
import { Diagnostics } from '../shell/Diagnostics';
import { t } from '../shell/LocaleService';
import { ScreenFrame } from '../shell/ScreenFrame';
import { preferenceStore } from '../shell/stores';
import { defaultContext, type WorkspaceContext } from './context';
import { ShortcutsDialog, WhatsNewDialog } from './Dialogs';
import { importFile } from './documentFiles';
import { runExport } from './exportAction';
import { runFix } from './fixAction';
import { WHATS_NEW_KEY, storeSplit, storeViewType } from './layoutPrefs';
import { SplitDivider } from './SplitDivider';
import { changeTab, openSearch } from './tabFlows';
import { clear, copy, paste, transform } from './textActions';
import { Toolbar } from './Toolbar';
import { useDocumentSession } from './useDocumentSession';
import { useTourOpenTree, useWhatsNewTrigger } from './useTourHooks';
import { useGuidedTour } from '../shell/tour/useGuidedTour';
import { useWorkspaceShortcuts } from './useWorkspaceShortcuts';
import { useWorkspaceStartup } from './useWorkspaceStartup';
import { SearchBar, type SearchBarHandle } from '../views/tree/SearchBar';
import { TreeView } from '../views/tree/TreeView';
import { NodeGraphView } from '../views/node-graph/NodeGraphView';
import { GalaxyView } from '../views/galaxy/GalaxyView';
import { StatsView } from '../views/stats/StatsView';
import { TableView } from '../views/table/TableView';
import { QueryPanel } from '../views/query/QueryPanel';
import { useWorkspace, type ViewType, type WorkspaceTab } from './workspaceStore';

// The editor component starts loading as soon as the workspace module is loaded.
loadEditor().catch(() => {});

export function WorkspaceScreen({ ctx = defaultContext }: { ctx?: WorkspaceContext }) {
  const state = useWorkspace(ctx.store);
  const prefs = useEditorPreferences();
  const area = useRef<HTMLDivElement>(null);
  const searchBar = useRef<SearchBarHandle>(null);
  const [searchHasResults, setSearchHasResults] = useState(true);

  const mirror = useWorkspaceStartup(ctx, prefs.dualMode);
  useDocumentSession(ctx);
  useTourOpenTree(ctx);
  const startTour = useGuidedTour();
  useWhatsNewTrigger(ctx);

  // The field takes the focus in the frame after the bar is shown (or asked for again).
  const focusSearchSoon = useCallback(() => {
    requestAnimationFrame(() => searchBar.current?.focusInput());
  }, []);

  useWorkspaceShortcuts(ctx, focusSearchSoon);

  const onTabChange = useCallback((tab: WorkspaceTab) => void changeTab(ctx, tab), [ctx]);
  const onViewTypeChange = useCallback(
    (view: ViewType) => {
      ctx.store.update({ viewType: view });
      storeViewType(view);
    },
    [ctx],
  );
  const onToggleExportMenu = useCallback((open: boolean) => ctx.store.update({ exportMenuOpen: open }), [ctx]);
  const onSelectedPathChange = useCallback((path: string) => ctx.store.update({ selectedPath: path }), [ctx]);
  const onOpenSearch = useCallback(() => void openSearch(ctx).then(focusSearchSoon), [ctx, focusSearchSoon]);
  const onSearchChange = useCallback((query: string) => ctx.store.update({ searchQuery: query }), [ctx]);
  const onSearchClear = useCallback(() => ctx.store.update({ searchQuery: '' }), [ctx]);
  const onSearchClose = useCallback(() => ctx.store.update({ searchVisible: false, searchQuery: '' }), [ctx]);
  const closeShortcuts = useCallback(() => ctx.store.update({ shortcutsOpen: false }), [ctx]);
  const closeWhatsNew = useCallback(() => {
    preferenceStore.set(WHATS_NEW_KEY, 'true');
    ctx.store.update({ whatsNewOpen: false });
  }, [ctx]);

  const dual = prefs.dualMode;
  const tab = state.activeTab;
  const showToolbar = dual || tab === 'text' || tab === 'viewer';
  const editorShown = dual || tab === 'text';
  const firstPane: CSSProperties = dual
    ? { flex: `0 0 calc(${state.splitRatio * 100}% - 3px)` }
    : editorShown
      ? { flex: '1 1 auto' }
      : { display: 'none' };

  const treeShown = state.viewType === 'tree' && (dual || tab === 'viewer');
  const searchShown = treeShown && state.searchVisible;
  useEffect(() => {
    if (searchShown) focusSearchSoon();
  }, [searchShown, focusSearchSoon]);

  const view = (
    <div
      className="qn-view-area"
      data-testid="view-area"
      data-view={state.viewType}
      data-document-id={state.document ? String(state.document.id) : ''}
      aria-label={t(`tabs.${state.viewType}`)}
    >
      {state.viewType === 'tree' && (
        <TreeView
          documentId={state.document ? state.document.id : null}
          fontFamily={prefs.fontFamily}
          performanceMode={state.performanceMode}
          searchQuery={state.searchQuery}
          selectedPath={state.selectedPath}
          onSelectedPathChange={onSelectedPathChange}
          onOpenSearch={onOpenSearch}
          onSearchResult={setSearchHasResults}
          clipboard={ctx.clipboard}
          notify={ctx.notify}
        />
      )}
      {state.viewType === 'table' && (
        <TableView documentId={state.document ? state.document.id : null} fontFamily={prefs.fontFamily} />
      )}
      {state.viewType === 'node' && (
        <NodeGraphView documentId={state.document ? state.document.id : null} fontFamily={prefs.fontFamily} />
      )}
      {state.viewType === 'graph' && (
        <GalaxyView documentId={state.document ? state.document.id : null} fontFamily={prefs.fontFamily} />
      )}
    </div>
  );
  const search = searchShown && (
    <SearchBar
      ref={searchBar}
      searchQuery={state.searchQuery}
      isVisible={state.searchVisible}
      hasResults={searchHasResults}
      onSearchChange={onSearchChange}
      onClear={onSearchClear}
      onClose={onSearchClose}
    />
  );

  let secondPane = null;
  if (dual) {
    secondPane = (
      <div className="qn-pane qn-pane-second" data-testid="dual-view-pane">
        {state.dualParseError !== null && (
          <div className="qn-banner" role="status" data-testid="live-parse-banner">
            {t('workspace.liveParseBanner')}
          </div>
        )}
        {search}
        {view}
      </div>
    );
  } else if (tab === 'viewer') {
    secondPane = (
      <div className="qn-pane">
        {search}
        {view}
      </div>
    );
  } else if (tab === 'stats') {
    secondPane = (
      <div className="qn-pane qn-view-area" data-testid="stats-area">
        <StatsView documentId={state.document ? state.document.id : null} />
      </div>
    );
  } else if (tab === 'jq') {
    secondPane = (
      <div className="qn-pane qn-view-area" data-testid="jq-area">
        <QueryPanel ctx={ctx} fontFamily={prefs.fontFamily} />
      </div>
    );
  }

  return (
    <ScreenFrame
      name="workspace"
      nav={{
        showViewTabs: true,
        activeTab: tab,
        viewType: state.viewType,
        dualMode: dual,
        onTabChange,
        onViewTypeChange,
        onStartTour: startTour,
      }}
    >
      <div className="qn-workspace" data-testid="workspace" data-active-tab={tab} data-dual={dual ? 'true' : 'false'}>
        {showToolbar && (
          <Toolbar
            compact={prefs.compactToolbar}
            fontSize={prefs.fontSize}
            performanceMode={state.performanceMode}
            fixing={state.fixing}
            exportMenuOpen={state.exportMenuOpen}
            onPaste={() => void paste(ctx)}
            onCopy={() => copy(ctx)}
            onBeautify={() => void transform(ctx, 'beautify')}
            onMinify={() => void transform(ctx, 'minify')}
            onStringify={() => void transform(ctx, 'stringify')}
            onParse={() => void transform(ctx, 'parse')}
            onTogglePerformance={() => ctx.store.update({ performanceMode: !ctx.store.get().performanceMode })}
            onFix={() => void runFix(ctx)}
            onClear={() => clear(ctx)}
            onImport={(file) => void importFile(ctx, file)}
            onToggleExportMenu={onToggleExportMenu}
            onExport={(format) =>
              void runExport(ctx, format).then((outcome) => {
                if (outcome === 'saved' || outcome === 'cancelled') ctx.store.update({ exportMenuOpen: false });
              })
            }
            onShowShortcuts={() => ctx.store.update({ shortcutsOpen: true })}
          />
        )}
        <div className="qn-main-area" ref={area} data-testid="main-area">
          <div className="qn-pane qn-pane-editor" style={firstPane} data-testid="editor-pane">
            <CodeEditorPane
              value={state.text}
              onChange={(text) => ctx.store.setText(text)}
              mirror={mirror}
              previewArriving
              fontFamily={prefs.fontFamily}
              fontSize={prefs.fontSize}
            />
          </div>
          {dual && (
            <SplitDivider
              ratio={state.splitRatio}
              area={area}
              onChange={(ratio) => ctx.store.update({ splitRatio: ratio })}
              onCommit={(ratio) => storeSplit(ratio)}
            />
          )}
          {secondPane}
        </div>
        {(state.parsing || state.lastParseDurationMs !== null) && (
          <div className="qn-status-line" role="status" data-testid="parse-status">
            {state.parsing
              ? t('workspace.parsingInWorker')
              : `${t('workspace.lastParseDuration')}${state.lastParseDurationMs}ms`}
          </div>
        )}
      </div>
      {state.shortcutsOpen && <ShortcutsDialog onClose={closeShortcuts} />}
      {state.whatsNewOpen && <WhatsNewDialog onClose={closeWhatsNew} />}
      <Diagnostics />
    </ScreenFrame>
  );
}

