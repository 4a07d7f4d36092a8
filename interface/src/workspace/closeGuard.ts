// Closing the window or Quit with unsaved work asks Save / Discard / Cancel. The host
// asks the page with "quillon://close-requested"; the page answers with
// "close_window" when the window may go.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import { handleSave } from './documentFiles';

export const CLOSE_REQUESTED_EVENT = 'quillon://close-requested';

export type CloseChoice = 'save' | 'discard' | 'cancel';

export async function onCloseRequested(ctx: WorkspaceContext): Promise<void> {
  if (ctx.store.hasUnsavedChanges()) {
    let choice: CloseChoice;
    try {
      const answer = await ctx.bridge.callCommand<unknown>('ask_unsaved_changes', {
        title: t('workspace.unsavedTitle'),
        message: t('workspace.unsavedMessage'),
      });
      choice = answer === 'save' || answer === 'discard' ? answer : 'cancel';
    } catch {
      choice = 'cancel';
    }
    if (choice === 'cancel') return;
    if (choice === 'save') {
      await handleSave(ctx);
      // A cancelled or failed save keeps the window and the work.
      if (ctx.store.hasUnsavedChanges()) return;
    }
  }
  await ctx.bridge.callCommand('close_window').catch(() => {});
}
