// Fix: the core repairs and judges the outcome; the screen applies it and words it.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import { failureMessage, type FixStatus } from './documentCalls';
import { pendingOpen, parseIntoDocument } from './parseFlows';

const OUTCOMES: Record<FixStatus, { kind: 'info' | 'success' | 'warning' | 'error'; key: string; replaces: boolean }> = {
  empty: { kind: 'info', key: 'workspace.addJsonFirst', replaces: false },
  valid: { kind: 'info', key: 'workspace.alreadyValid', replaces: false },
  fixed: { kind: 'success', key: 'workspace.fixed', replaces: true },
  partial: { kind: 'warning', key: 'workspace.partialFix', replaces: true },
  failed: { kind: 'error', key: 'workspace.fixFailed', replaces: false },
};

export async function runFix(ctx: WorkspaceContext): Promise<void> {
  const arriving = pendingOpen(ctx);
  if (arriving) await arriving;
  const { text, fixing } = ctx.store.get();
  if (fixing) return;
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
  const outcome = OUTCOMES[reply.status];
  if (outcome.replaces) {
    ctx.store.setText(reply.fixed, { textVersion: reply.version ?? null });
    await parseIntoDocument(ctx);
  }
  ctx.notify[outcome.kind](t(outcome.key));
}
