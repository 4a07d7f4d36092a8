// Fix: the core repairs; the screen applies the outcome and says how it went.
import { t } from '../shell/LocaleService';
import { isBlank, type WorkspaceContext } from './context';
import { failureMessage } from './documentCalls';
import { parseIntoDocument } from './parseFlows';

export const ALREADY_VALID_NOTE = 'JSON is already valid';

export async function runFix(ctx: WorkspaceContext): Promise<void> {
  const { text, fixing, textVersion } = ctx.store.get();
  if (fixing) return;
  if (isBlank(text)) {
    ctx.notify.info(t('workspace.addJsonFirst'));
    return;
  }
  ctx.store.update({ fixing: true });
  let reply;
  try {
    reply = await ctx.calls.repair(text);
  } catch (error) {
    ctx.store.update({ fixing: false });
    ctx.notify.error(failureMessage(error));
    return;
  }
  ctx.store.update({ fixing: false });
  // Typed on meanwhile: the repair of the old text would throw the new one away.
  if (ctx.store.get().textVersion !== textVersion) return;
  if (reply.success && reply.changes.length === 1 && reply.changes[0] === ALREADY_VALID_NOTE) {
    ctx.notify.info(t('workspace.alreadyValid'));
    return;
  }
  if (reply.success) {
    ctx.store.setText(reply.fixed);
    await parseIntoDocument(ctx);
    ctx.notify.success(t('workspace.fixed'));
    return;
  }
  if (reply.fixed !== text) {
    ctx.store.setText(reply.fixed);
    await parseIntoDocument(ctx);
    ctx.notify.warning(t('workspace.partialFix'));
    return;
  }
  ctx.notify.error(t('workspace.fixFailed'));
}
