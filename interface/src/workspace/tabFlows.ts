// Tab changes, view-tab requests and open-search: what the tab row, the native View
// menu and Ctrl+F ask of the workspace.
import { EditorPreferences } from '../editor/EditorPreferences';
import type { WorkspaceContext } from './context';
import { parseAndShow } from './parseFlows';
import { isViewType, type WorkspaceTab } from './workspaceStore';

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
