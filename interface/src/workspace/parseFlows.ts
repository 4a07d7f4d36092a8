// Parse-and-show, and the live parse of dual mode: both ask the core's ordered parse
// lane, which keeps the Document; the screen keeps its id and summary. Each request is
// answered to its own caller; answers that arrive after the screen went are dropped.
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import { ParseFailure, failureMessage } from './documentCalls';
import type { ParsedDocument, WorkspaceTab } from './workspaceStore';

export const LIVE_PARSE_DELAY_MS = 250;

export interface ParseResult {
  document: ParsedDocument | null;
  /** The store's text revision the parsed text was taken at. */
  revision: number;
  error?: string;
  durationMs: number;
}

/** Whether the screen that asked is still shown, per workspace. */
const shown = new WeakMap<WorkspaceContext, { stopped: boolean }>();

/** The screen is shown: its parses are answered. */
export function startParsing(ctx: WorkspaceContext): void {
  stopParsing(ctx);
  shown.set(ctx, { stopped: false });
}

/** The screen went: parses still on their way are never answered (their Documents are released). */
export function stopParsing(ctx: WorkspaceContext): void {
  const screen = shown.get(ctx);
  if (screen) screen.stopped = true;
  shown.delete(ctx);
}

/** A file on its way into the workspace, per workspace: parses asked meanwhile wait for it. */
const opening = new WeakMap<WorkspaceContext, Promise<unknown>>();

/**
 * Runs the opening of a file. A view opened while a big file's text is still arriving
 * shows that file, not the empty text before it.
 */
/**
 * The file on its way in, if any: a whole-text action asked while a big file arrives
 * (its beginning already shown) waits for it and works on that file, not on the text
 * before it. Otherwise the action takes the text at once.
 */
export function pendingOpen(ctx: WorkspaceContext): Promise<unknown> | undefined {
  return opening.get(ctx);
}

export function whileOpening<T>(ctx: WorkspaceContext, open: Promise<T>): Promise<T> {
  const settled = open.catch(() => undefined);
  opening.set(ctx, settled);
  void settled.then(() => {
    if (opening.get(ctx) === settled) opening.delete(ctx);
  });
  return open;
}

/** A file was opened: a view or the stats being shown follows it, as if opened again. */
export function showOpened(ctx: WorkspaceContext): void {
  const { activeTab, parsing } = ctx.store.get();
  // A parse already asked for is waiting for this very text.
  if ((activeTab === 'viewer' || activeTab === 'stats') && !parsing) void parseAndShow(ctx, activeTab);
}

/** Parses the current text; null when the screen went before the answer came. */
export async function parseText(ctx: WorkspaceContext): Promise<ParseResult | null> {
  const screen = shown.get(ctx);
  const pending = opening.get(ctx);
  if (pending) await pending;
  const revision = ctx.store.textRevision();
  const text = ctx.store.textArg();
  let result: ParseResult;
  try {
    const reply = await ctx.calls.parseDocument(text);
    if (screen?.stopped) {
      ctx.calls.releaseDocument(reply.id).catch(() => {});
      if (reply.version) ctx.calls.releaseText(reply.version);
      return null;
    }
    if (reply.version) ctx.store.adoptVersion(text.text, reply.version);
    result = { document: { id: reply.id, summary: reply.summary }, revision, durationMs: reply.durationMs };
  } catch (error) {
    if (screen?.stopped) return null;
    const message = failureMessage(error);
    const durationMs = error instanceof ParseFailure ? Math.round(error.durationMs) : 0;
    result = { document: null, revision, error: message === '' ? 'Invalid JSON' : message, durationMs };
  }
  return result;
}


/** The Document shown and the text revision it was parsed from, per workspace. */
const parsedAt = new WeakMap<WorkspaceContext, { id: number; revision: number }>();

/**
 * The Document shown when it was parsed from the current text (no edit, opened file or
 * whole-text action since): parsing again would give the same Document.
 */
async function currentDocument(ctx: WorkspaceContext): Promise<ParsedDocument | null> {
  const pending = opening.get(ctx);
  if (pending) await pending;
  const { document } = ctx.store.get();
  const parsed = parsedAt.get(ctx);
  if (!document || !parsed || parsed.id !== document.id || parsed.revision !== ctx.store.textRevision()) return null;
  return document;
}

// The core trims the text for the views (a leading byte-order mark too) and reads blank
// text as {}.
function replaceDocument(ctx: WorkspaceContext, next: ParsedDocument, revision: number): void {
  const previous = ctx.store.get().document;
  parsedAt.set(ctx, { id: next.id, revision });
  ctx.store.update({ document: next });
  if (previous && previous.id !== next.id) ctx.calls.releaseDocument(previous.id).catch(() => {});
}

/**
 * Parses the text and shows `tab`; false (tab and Document unchanged) when it does not parse.
 * A text unchanged since its last parse keeps that Document: a tab change on a 100 MB text
 * would otherwise cost a parse of seconds.
 */
export async function parseAndShow(ctx: WorkspaceContext, tab: WorkspaceTab): Promise<boolean> {
  const screen = shown.get(ctx);
  if (await currentDocument(ctx)) {
    if (screen?.stopped) return false;
    ctx.store.update({ activeTab: tab });
    return true;
  }
  ctx.store.update({ parsing: true });
  const result = await parseText(ctx);
  if (!result) return false;
  ctx.store.update({ parsing: false, lastParseDurationMs: result.durationMs });
  if (!result.document) {
    ctx.notify.error(`${t('workspace.invalidJsonPrefix')}${result.error ?? 'Invalid JSON'}`);
    return false;
  }
  replaceDocument(ctx, result.document, result.revision);
  ctx.store.update({ activeTab: tab });
  return true;
}

/** Sets the Document from a parse (after Fix); the value stays when the text does not parse. */
export async function parseIntoDocument(ctx: WorkspaceContext): Promise<ParseResult | null> {
  const result = await parseText(ctx);
  if (result?.document) replaceDocument(ctx, result.document, result.revision);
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
    // A file on its way in changes the text once it is in, which asks a parse of its own.
    const pending = opening.get(this.ctx);
    if (pending) {
      await pending;
      if (generation !== this.generation) return;
    }
    this.ctx.store.update({ parsing: true });
    const result = await parseText(this.ctx);
    if (!result) return;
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
    replaceDocument(this.ctx, result.document, result.revision);
    this.ctx.store.update({ dualParseError: null });
  }
}
