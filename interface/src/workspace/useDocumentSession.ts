// Inside the desktop host: the window title, the launch file (opened at the first
// start only), a view-tab request parked while a tool screen was shown, and the host
// events the native menu sends to the workspace.
import { useEffect } from 'react';
import { isDesktopHost } from '../bridge/DesktopBridge';
import { useHostEvent } from '../bridge/useHostEvent';
import { flushPendingEdits } from '../editor/pendingEdits';
import { VIEW_TAB_EVENT } from '../shell/hostNavigation';
import { VIEW_TAB_SESSION_KEY, sessionStore } from '../shell/stores';
import type { WorkspaceContext } from './context';
import { handleOpen, handleSave, handleSaveAs, openPath, windowTitle } from './documentFiles';
import { performViewTab } from './tabFlows';

export function useDocumentSession(ctx: WorkspaceContext): void {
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

  // A native menu command can come while the editor still holds the last keys of a huge text.
  useHostEvent('quillon://open', () => (flushPendingEdits(), void handleOpen(ctx)), [ctx]);
  useHostEvent('quillon://save', () => (flushPendingEdits(), void handleSave(ctx)), [ctx]);
  useHostEvent('quillon://save-as', () => (flushPendingEdits(), void handleSaveAs(ctx)), [ctx]);
  useHostEvent(VIEW_TAB_EVENT, (payload) => performViewTab(ctx, payload), [ctx]);
}
