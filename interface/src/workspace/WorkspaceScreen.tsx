// The workspace: the navigation bar's tab row, the action toolbar, the editor and the
// view (side by side in dual mode), the parse status line and the two dialogs. The
// state lives in the workspace store, so it survives visits to the tool screens.
import { HostTextMirror } from '../bridge/hostTextMirror';
import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import { appVersion, isDesktopHost } from '../bridge/DesktopBridge';
import { core, type CoreCallInfo } from '../bridge/core';
import { useHostEvent } from '../bridge/useHostEvent';
import { CodeEditorPane } from '../editor/CodeEditorPane';
import { EditorPreferences, useEditorPreferences } from '../editor/EditorPreferences';
import { loadEditor } from '../editor/loadEditor';
import { VIEW_TAB_EVENT } from '../shell/hostNavigation';
import { t } from '../shell/LocaleService';
import { ScreenFrame } from '../shell/ScreenFrame';
import { VIEW_TAB_SESSION_KEY, preferenceStore, sessionStore } from '../shell/stores';
import { defaultContext, type WorkspaceContext } from './context';
import { ShortcutsDialog, WhatsNewDialog } from './Dialogs';
import { handleOpen, handleSave, handleSaveAs, importFile, openPath, windowTitle } from './documentFiles';
import { runExport } from './exportAction';
import { runFix } from './fixAction';
import { TOUR_COMPLETED_KEY, WHATS_NEW_KEY, readSplit, readViewType, storeSplit, storeViewType } from './layoutPrefs';
import { LiveParse, parseAndShow, startParsing, stopParsing } from './parseFlows';
import { SplitDivider } from './SplitDivider';
import { focusTakesPaste, shortcutFor, type ShortcutAction } from './shortcuts';
import { clear, copy, paste, transform } from './textActions';
import { Toolbar } from './Toolbar';
import { SearchBar, type SearchBarHandle } from '../views/tree/SearchBar';
import { TreeView } from '../views/tree/TreeView';
import { ValidationCheck } from './validationCheck';
import { isViewType, useWorkspace, type ViewType, type WorkspaceTab } from './workspaceStore';

export const TOUR_OPEN_TREE_EVENT = 'quillon-tour-open-tree';
export const TOUR_COMPLETED_EVENT = 'quillon-tour-completed';

// The editor component starts loading as soon as the workspace module is loaded.
loadEditor().catch(() => {});

/** Tab change from the tab row or a view-tab request. */
export async function changeTab(ctx: WorkspaceContext, tab: WorkspaceTab): Promise<void> {
  if (tab === 'text' || tab === 'stats' || tab === 'jq') EditorPreferences.setDualMode(false);
  if (tab === 'viewer' || tab === 'stats') await parseAndShow(ctx, tab);
  else ctx.store.update({ activeTab: tab === 'jq' ? 'jq' : 'text' });
}

/** A view-tab request (native View menu, or parked while a tool screen was shown). */
export function performViewTab(ctx: WorkspaceContext, request: unknown): void {
  if (isViewType(request)) {
    ctx.store.update({ viewType: request });
    void changeTab(ctx, 'viewer');
  } else if (request === 'text' || request === 'stats' || request === 'jq') {
    void changeTab(ctx, request);
  }
}

export async function openSearch(ctx: WorkspaceContext): Promise<void> {
  if (await parseAndShow(ctx, 'viewer')) ctx.store.update({ viewType: 'tree', searchVisible: true });
}

function Diagnostics() {
  const [calls, setCalls] = useState<CoreCallInfo[] | null>(null);
  const [failure, setFailure] = useState('');
  const [version, setVersion] = useState('');
  useEffect(() => {
    const owner = new AbortController();
    core
      .listCalls({ signal: owner.signal })
      .then((list) => setCalls(list))
      .catch((error: unknown) => {
        if (!owner.signal.aborted) setFailure(error instanceof Error ? error.message : String(error));
      });
    appVersion()
      .then((text) => !owner.signal.aborted && setVersion(text))
      .catch(() => {});
    return () => owner.abort();
  }, []);
  // Kept out of sight: the end-to-end tests read the core's call list and the version here.
  return (
    <div hidden data-testid="diagnostics">
      <span data-testid="app-version">{version}</span>
      {failure && <span data-testid="core-error">{failure}</span>}
      {calls && (
        <ul data-testid="core-calls">
          {calls.map((call) => (
            <li key={call.name} data-call={call.name} title={call.summary}>
              {call.name}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function WorkspaceScreen({ ctx = defaultContext }: { ctx?: WorkspaceContext }) {
  const state = useWorkspace(ctx.store);
  const prefs = useEditorPreferences();
  const area = useRef<HTMLDivElement>(null);
  const helpers = useRef<{ validation: ValidationCheck; live: LiveParse; mirror: HostTextMirror } | null>(null);
  if (!helpers.current)
    helpers.current = { validation: new ValidationCheck(ctx), live: new LiveParse(ctx), mirror: new HostTextMirror(ctx.calls, ctx.store) };
  const { validation, live, mirror } = helpers.current;
  const searchBar = useRef<SearchBarHandle>(null);
  const [searchHasResults, setSearchHasResults] = useState(true);

  // Start-up: parse lane, stored layout, text watchers; all undone when the screen goes.
  useEffect(() => {
    startParsing(ctx);
    const split = readSplit();
    if (split !== null) ctx.store.update({ splitRatio: split });
    const frame = requestAnimationFrame(() => {
      const view = readViewType();
      if (view) ctx.store.update({ viewType: view });
    });
    const stopWatching = ctx.store.onTextChange((text) => {
      validation.textChanged(text);
      live.textChanged();
    });
    return () => {
      cancelAnimationFrame(frame);
      stopWatching();
      validation.stop();
      live.stop();
      stopParsing(ctx);
      ctx.store.update({ parsing: false, exportMenuOpen: false });
    };
  }, [ctx, validation, live]);

  // The live parse runs while dual mode is on.
  useEffect(() => {
    if (prefs.dualMode) live.start();
    else live.stop();
  }, [prefs.dualMode, live]);

  // The document file session, inside the desktop host.
  useEffect(() => {
    if (!isDesktopHost()) return undefined;
    let active = true;
    const { currentPath } = ctx.store.get();
    ctx.bridge.setWindowTitle(windowTitle(currentPath, ctx.bridge.baseName)).catch(() => {});
    if (ctx.store.claimLaunchFile()) {
      ctx.bridge
        .launchFilePath()
        .then((path) => {
          if (path && active) return openPath(ctx, path, () => active);
          return undefined;
        })
        .catch(() => {});
    }
    const parked = sessionStore.get(VIEW_TAB_SESSION_KEY);
    if (parked !== null) {
      sessionStore.remove(VIEW_TAB_SESSION_KEY);
      performViewTab(ctx, parked);
    }
    return () => {
      active = false;
    };
  }, [ctx]);

  useHostEvent('quillon://open', () => void handleOpen(ctx), [ctx]);
  useHostEvent('quillon://save', () => void handleSave(ctx), [ctx]);
  useHostEvent('quillon://save-as', () => void handleSaveAs(ctx), [ctx]);
  useHostEvent(VIEW_TAB_EVENT, (payload) => performViewTab(ctx, payload), [ctx]);

  // The guided tour asks for the tree in the viewer, without parsing.
  useEffect(() => {
    const openTree = () => ctx.store.update({ viewType: 'tree', activeTab: 'viewer' });
    window.addEventListener(TOUR_OPEN_TREE_EVENT, openTree);
    return () => window.removeEventListener(TOUR_OPEN_TREE_EVENT, openTree);
  }, [ctx]);

  // What's new: once per installation and version.
  useEffect(() => {
    let seen: string | null;
    try {
      seen = window.localStorage.getItem(WHATS_NEW_KEY);
    } catch {
      return undefined;
    }
    if (seen === 'true') return undefined;
    const timers: ReturnType<typeof setTimeout>[] = [];
    const show = (delay: number) =>
      timers.push(
        setTimeout(() => {
          if (preferenceStore.get(WHATS_NEW_KEY) !== 'true') ctx.store.update({ whatsNewOpen: true });
        }, delay),
      );
    const onTourDone = () => show(400);
    if (preferenceStore.get(TOUR_COMPLETED_KEY) === 'true') show(900);
    else window.addEventListener(TOUR_COMPLETED_EVENT, onTourDone);
    return () => {
      window.removeEventListener(TOUR_COMPLETED_EVENT, onTourDone);
      timers.forEach(clearTimeout);
    };
  }, [ctx]);

  // The field takes the focus in the frame after the bar is shown (or asked for again).
  const focusSearchSoon = useCallback(() => {
    requestAnimationFrame(() => searchBar.current?.focusInput());
  }, []);

  const runShortcut = useCallback(
    (action: ShortcutAction) => {
      switch (action) {
        case 'search':
          return void openSearch(ctx).then(focusSearchSoon);
        case 'paste':
          return void paste(ctx);
        case 'clear':
          return clear(ctx);
        case 'open':
          return isDesktopHost() ? void handleOpen(ctx) : undefined;
        case 'save':
          return isDesktopHost() ? void handleSave(ctx) : undefined;
        case 'saveAs':
          return isDesktopHost() ? void handleSaveAs(ctx) : undefined;
        case 'fix':
          return void runFix(ctx);
        default:
          return void transform(ctx, action);
      }
    },
    [ctx, focusSearchSoon],
  );

  // Seen before any control, the editor included.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (!action) return;
      if (action === 'paste' && focusTakesPaste(document.activeElement)) return;
      event.preventDefault();
      event.stopPropagation();
      runShortcut(action);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [runShortcut]);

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
    secondPane = <div className="qn-pane qn-view-area" data-testid="stats-area" />;
  } else if (tab === 'jq') {
    secondPane = <div className="qn-pane qn-view-area" data-testid="jq-area" />;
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

