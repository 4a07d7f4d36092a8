// Opening, saving and importing: the current file, the window title, and the
// conversion of YAML, XML and CSV through the core on the way in.
import { DEFAULT_SAVE_NAME } from '../bridge/DesktopBridge';
import { errorText } from '../bridge/hostChannel';
import { readFileText, type TextFile } from '../shell/fileText';
import { t } from '../shell/LocaleService';
import type { WorkspaceContext } from './context';
import { textArg } from '../bridge/textVersion';
import { failureMessage, type ImportReply } from './documentCalls';
import { pendingOpen, showOpened, whileOpening } from './parseFlows';
import { endArrivingPreview } from '../editor/arrivingText';

export const IMPORT_LIMIT_BYTES = 209_715_200;
export const PERFORMANCE_HINT_BYTES = 5_242_880;
export const IMPORT_ACCEPT =
  '.json,application/json,.xml,text/xml,.csv,text/csv,.yaml,.yml,application/x-yaml,text/yaml,text/x-yaml';

export function windowTitle(path: string | null, baseName: (path: string) => string): string {
  return `Quillon — ${path ? baseName(path) : 'Untitled'}`;
}

/** The JSON name offered for a converted file: data.yaml gives data.json. */
export function jsonNameFor(name: string): string {
  const dot = name.lastIndexOf('.');
  return (dot > 0 ? name.slice(0, dot) : name) + '.json';
}

export function importTooLargeMessage(bytes: number): string {
  return t('workspace.importTooLarge').replace('{size}', (bytes / 1_048_576).toFixed(2));
}

function setTitle(ctx: WorkspaceContext): void {
  ctx.bridge.setWindowTitle(windowTitle(ctx.store.get().currentPath, ctx.bridge.baseName)).catch(() => {});
}

function applyOpened(ctx: WorkspaceContext, path: string, converted: ImportReply): void {
  const { json, convertedFrom } = converted;
  // A converted file is not the text on disk: it counts as unsaved until saved as JSON.
  ctx.store.setText(json, {
    currentPath: path,
    convertedFrom,
    savedText: convertedFrom ? null : json,
    textVersion: converted.version ?? null,
  });
  setTitle(ctx);
  ctx.notify.success(`${t('workspace.opened')}${ctx.bridge.baseName(path)}`);
  showOpened(ctx);
}

/** The launch file: any failure is dropped silently. */
export function openPath(ctx: WorkspaceContext, path: string, stillActive: () => boolean = () => true): Promise<void> {
  return whileOpening(ctx, readPath(ctx, path, stillActive).finally(endArrivingPreview));
}

async function readPath(ctx: WorkspaceContext, path: string, stillActive: () => boolean): Promise<void> {
  try {
    const raw = await ctx.bridge.readFileText(path);
    const converted = await ctx.calls.importText(raw, ctx.bridge.baseName(path));
    if (!stillActive()) {
      if (converted.version) ctx.calls.releaseText(converted.version);
      return;
    }
    applyOpened(ctx, path, converted);
  } catch {
    // Optional: a launch file that cannot be read or converted leaves the workspace as it is.
  }
}

export function handleOpen(ctx: WorkspaceContext): Promise<void> {
  // The editor shows a big file's beginning while it comes, until it is shown whole (or not at all).
  return whileOpening(ctx, openChosen(ctx).finally(endArrivingPreview));
}

async function openChosen(ctx: WorkspaceContext): Promise<void> {
  let opened;
  try {
    opened = await ctx.bridge.openFile();
  } catch {
    ctx.notify.error(t('workspace.openFailed'));
    return;
  }
  if (!opened) return;
  let converted;
  try {
    converted = await ctx.calls.importText(textArg(opened.content, opened.version ?? null), ctx.bridge.baseName(opened.path));
  } catch (error) {
    ctx.notify.error(failureMessage(error) || t('workspace.openFailed'));
    return;
  }
  applyOpened(ctx, opened.path, converted);
}

function saveFailure(error: unknown): string {
  const message = errorText(error);
  return message && message !== 'Unknown error' ? message : t('workspace.saveFailed');
}

export async function handleSaveAs(ctx: WorkspaceContext, suggested?: string): Promise<void> {
  const arriving = pendingOpen(ctx);
  if (arriving) await arriving;
  const { currentPath, convertedFrom } = ctx.store.get();
  const name =
    suggested ??
    (currentPath ? (convertedFrom ? jsonNameFor(ctx.bridge.baseName(currentPath)) : ctx.bridge.baseName(currentPath)) : DEFAULT_SAVE_NAME);
  // The text exactly as it stands when Save As was asked for.
  const text = ctx.store.textArg();
  let path: string | null;
  try {
    path = await ctx.bridge.saveAs(text, name);
  } catch (error) {
    ctx.notify.error(saveFailure(error));
    return;
  }
  if (!path) return;
  ctx.store.update({ currentPath: path, convertedFrom: null, savedText: text.text });
  setTitle(ctx);
  ctx.notify.success(`${t('workspace.saved')}${ctx.bridge.baseName(path)}`);
}

export async function handleSave(ctx: WorkspaceContext): Promise<void> {
  const arriving = pendingOpen(ctx);
  if (arriving) await arriving;
  const { currentPath, convertedFrom } = ctx.store.get();
  const text = ctx.store.textArg();
  // Saving a converted file over its YAML, XML or CSV source would destroy it: ask for a JSON name.
  if (!currentPath || convertedFrom) {
    await handleSaveAs(ctx);
    return;
  }
  try {
    await ctx.bridge.writeFile(currentPath, text);
  } catch (error) {
    ctx.notify.error(saveFailure(error));
    return;
  }
  ctx.store.update({ savedText: text.text });
  ctx.notify.success(`${t('workspace.saved')}${ctx.bridge.baseName(currentPath)}`);
}

export interface ImportFile extends TextFile {
  name: string;
  size: number;
  type: string;
}

/** The toolbar's Import: the interface's own chooser; current file and title stay. */
export async function importFile(ctx: WorkspaceContext, file: ImportFile): Promise<void> {
  if (file.size > IMPORT_LIMIT_BYTES) {
    ctx.notify.error(importTooLargeMessage(file.size));
    return;
  }
  let raw: string;
  try {
    raw = await readFileText(file);
  } catch (error) {
    ctx.notify.error(failureMessage(error) || t('workspace.openFailed'));
    return;
  }
  try {
    const converted = await ctx.calls.importText(textArg(raw), file.name, file.type || undefined);
    ctx.store.setText(converted.json, { textVersion: converted.version ?? null });
    showOpened(ctx);
    if (converted.successMessage) ctx.notify.success(converted.successMessage);
    if (!converted.convertedFrom && file.size > PERFORMANCE_HINT_BYTES) {
      ctx.store.update({ performanceMode: true });
      ctx.notify.info(t('workspace.performanceEnabled'));
    }
  } catch (error) {
    ctx.notify.error(failureMessage(error));
    ctx.store.setText(raw);
  }
}
