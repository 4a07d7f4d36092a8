// Paste, Copy, Beautify, Minify, Stringify, Parse and Clear. The rewriting is the
// core's; each result replaces the whole text as one undoable edit.
import { createElement } from 'react';
import { t } from '../shell/LocaleService';
import { isBlank, type WorkspaceContext } from './context';
import { failureMessage, type TextAction } from './documentCalls';
import { runFix } from './fixAction';
import { pendingOpen } from './parseFlows';

export const INVALID_JSON_NOTICE_MS = 5000;

function invalidJsonNotice(ctx: WorkspaceContext, message: string): void {
  ctx.notify.error(
    createElement(
      'div',
      { className: 'qn-invalid-json-notice' },
      createElement('div', null, `${t('workspace.invalidJsonPrefix')}${message}`),
      createElement(
        'button',
        {
          type: 'button',
          className: 'qn-link-button',
          'data-testid': 'auto-fix-button',
          onClick: () => void runFix(ctx),
        },
        t('workspace.autoFix'),
      ),
    ),
    { autoClose: INVALID_JSON_NOTICE_MS },
  );
}

export async function paste(ctx: WorkspaceContext): Promise<void> {
  let text: string;
  try {
    text = await ctx.clipboard.readText();
  } catch {
    ctx.notify.error(t('workspace.clipboardFailed'));
    return;
  }
  // An empty clipboard would only wipe the user's text.
  if (text === '') return;
  ctx.store.setText(text);
  ctx.notify.success(t('workspace.pasted'));
}

export function copy(ctx: WorkspaceContext): void {
  const { text } = ctx.store.get();
  if (isBlank(text)) {
    ctx.notify.info(t('workspace.addJsonFirst'));
    return;
  }
  ctx.clipboard.writeText(text).catch(() => {});
  ctx.notify.success(t('workspace.copied'));
}

// The notifications a text action answers, by the core's code.
const NOTICE_KEYS: Record<string, string> = {
  addJsonFirst: 'workspace.addJsonFirst',
  formatted: 'workspace.formatted',
  stringified: 'workspace.stringified',
  stringParsed: 'workspace.stringParsed',
  notAString: 'workspace.notAString',
};

/** Beautify, Minify, Stringify, Parse: the core rewrites the text and says what to tell the user. */
export async function transform(ctx: WorkspaceContext, action: TextAction): Promise<void> {
  const arriving = pendingOpen(ctx);
  if (arriving) await arriving;
  const { text } = ctx.store.get();
  let reply;
  try {
    reply = await ctx.calls.transform(action, ctx.store.textArg());
  } catch (error) {
    ctx.notify.error(failureMessage(error));
    return;
  }
  // The user typed on meanwhile: their newer text wins over the result for the old one.
  if (ctx.store.get().text !== text) {
    if (reply.version) ctx.calls.releaseText(reply.version);
    return;
  }
  if (reply.code === 'invalidJson') {
    invalidJsonNotice(ctx, reply.detail);
    return;
  }
  if (reply.changed) ctx.store.setText(reply.text, { textVersion: reply.version ?? null });
  const key = NOTICE_KEYS[reply.code];
  if (key && reply.notice !== 'none') ctx.notify[reply.notice](t(key));
}

export function clear(ctx: WorkspaceContext): void {
  ctx.store.setText('');
  ctx.notify.info(t('workspace.cleared'));
}
