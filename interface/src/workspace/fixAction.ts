// Fix: the core repairs; the screen applies the outcome and says how it went.
import { t } from '../shell/LocaleService';
import { isBlank, type WorkspaceContext } from './context';
import { failureMessage, type FixStatus, type RepairReply } from './documentCalls';
import { parseIntoDocument } from './parseFlows';

export const ALREADY_VALID_NOTE = 'JSON is already valid';

export async function runFix(ctx: WorkspaceContext): Promise<void> {
  const { text, fixing } = ctx.store.get();
  if (fixing) return;
  if (isBlank(text)) {
    ctx.notify.info(t('workspace.addJsonFirst'));
    return;
  }
  ctx.store.update({ fixing: true });
  let reply;
  try {
    reply = await ctx.calls.repair(ctx.store.textArg());
  } catch (error) {
    ctx.store.update({ fixing: false });
    ctx.notify.error(failureMessage(error));
    return;
  }
  ctx.store.update({ fixing: false });
  // Typed on meanwhile: the repair of the old text would throw the new one away.
  if (ctx.store.get().text !== text) return;
  const status = reply.status ?? statusOf(reply, text);
  if (status === 'empty') {
    ctx.notify.info(t('workspace.addJsonFirst'));
    return;
  }
  if (status === 'valid') {
    ctx.notify.info(t('workspace.alreadyValid'));
    return;
  }
  if (status === 'fixed') {
    ctx.store.setText(reply.fixed);
    await parseIntoDocument(ctx);
    ctx.notify.success(t('workspace.fixed'));
    return;
  }
  if (status === 'partial') {
    ctx.store.setText(reply.fixed);
    await parseIntoDocument(ctx);
    ctx.notify.warning(t('workspace.partialFix'));
    return;
  }
  ctx.notify.error(t('workspace.fixFailed'));
}

/** The outcome from the repair result itself, for answers that do not name it. */
function statusOf(reply: RepairReply, text: string): FixStatus {
  if (reply.success) return reply.changes.length === 1 && reply.changes[0] === ALREADY_VALID_NOTE ? 'valid' : 'fixed';
  return reply.fixed !== text ? 'partial' : 'failed';
}
