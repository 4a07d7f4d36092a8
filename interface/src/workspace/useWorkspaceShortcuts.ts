// The workspace keyboard shortcuts: one handler sees every key press of the window
// before any control does, so they also work while the editor has the focus.
import { useEffect } from 'react';
import { isDesktopHost } from '../bridge/DesktopBridge';
import { flushPendingEdits } from '../editor/pendingEdits';
import type { WorkspaceContext } from './context';
import { handleOpen, handleSave, handleSaveAs } from './documentFiles';
import { runFix } from './fixAction';
import { focusTakesPaste, shortcutFor, type ShortcutAction } from './shortcuts';
import { openSearch } from './tabFlows';
import { clear, paste, transform } from './textActions';

function runShortcut(ctx: WorkspaceContext, action: ShortcutAction, afterSearch: () => void): void {
  switch (action) {
    case 'search':
      return void openSearch(ctx).then(afterSearch);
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
}

/** `afterSearch` runs once open-search has shown the bar (it moves the focus there). */
export function useWorkspaceShortcuts(ctx: WorkspaceContext, afterSearch: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (!action) return;
      if (action === 'paste' && focusTakesPaste(document.activeElement)) return;
      event.preventDefault();
      event.stopPropagation();
      flushPendingEdits();
      runShortcut(ctx, action, afterSearch);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [ctx, afterSearch]);
}
