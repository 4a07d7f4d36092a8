// Parse-and-show, and the live parse of dual mode: both ask the core, which keeps the
// Document; the screen keeps its id and summary.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import type { ParseResult } from './ParseService';
import type { ParsedDocument, WorkspaceTab } from './workspaceStore';

export const LIVE_PARSE_DELAY_MS = 250;


// The core trims the text for the views (a leading byte-order mark too) and reads blank
// text as {}.
function replaceDocument(ctx: WorkspaceContext, next: ParsedDocument): void {
  const previous = ctx.store.get().document;
  ctx.store.update({ document: next });
  if (previous && previous.id !== next.id) ctx.calls.releaseDocument(previous.id).catch(() => {});
}

/** Parses the text and shows `tab`; false (tab and Document unchanged) when it does not parse. */
export async function parseAndShow(ctx: WorkspaceContext, tab: WorkspaceTab): Promise<boolean> {
  ctx.store.update({ parsing: true });
  const result = await ctx.parser.parseJson(ctx.store.get().text);
  ctx.store.update({ parsing: false, lastParseDurationMs: result.durationMs });
  if (!result.document) {
    ctx.notify.error(`${t('workspace.invalidJsonPrefix')}${result.error ?? 'Invalid JSON'}`);
    return false;
  }
  replaceDocument(ctx, result.document);
  ctx.store.update({ activeTab: tab });
  return true;
}

/** Sets the Document from a parse (after Fix); the value stays when the text does not parse. */
export async function parseIntoDocument(ctx: WorkspaceContext): Promise<ParseResult> {
  const result = await ctx.parser.parseJson(ctx.store.get().text);
  if (result.document) replaceDocument(ctx, result.document);
  return result;
}

/**
 * The live parse of dual mode: the text that stays unchanged for 250 ms is parsed;
 * an answer for an older text is dropped.
 */
export class LiveParse {
  private generation = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private active = false;

  constructor(private readonly ctx: WorkspaceContext) {}

  /** Dual mode switched on: parse the current text after the quiet period. */
  start(): void {
    this.active = true;
    this.schedule();
  }

  stop(): void {
    this.active = false;
    this.generation++;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.ctx.store.update({ dualParseError: null });
  }

  textChanged(): void {
    if (this.active) this.schedule();
  }

  private schedule(): void {
    const generation = ++this.generation;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.run(generation);
    }, LIVE_PARSE_DELAY_MS);
  }

  private async run(generation: number): Promise<void> {
    this.ctx.store.update({ parsing: true });
    const result = await this.ctx.parser.parseJson(this.ctx.store.get().text);
    if (generation !== this.generation) {
      // Stale: the newer request clears `parsing`. A document the core made for it is not shown.
      if (result.document) this.ctx.calls.releaseDocument(result.document.id).catch(() => {});
      return;
    }
    this.ctx.store.update({ parsing: false, lastParseDurationMs: result.durationMs });
    if (!result.document) {
      this.ctx.store.update({ dualParseError: result.error ?? 'Invalid JSON' });
      return;
    }
    replaceDocument(this.ctx, result.document);
    this.ctx.store.update({ dualParseError: null });
  }
}
