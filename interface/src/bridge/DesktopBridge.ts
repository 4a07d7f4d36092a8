// The one layer through which the interface talks to the desktop host: host commands,
// host events, the file dialogs and the window title. Every screen checks
// `isDesktopHost()` before doing anything host-related.
//
// Failures always reach callers as the plain error text (a string), never an Error.

import { core, servedByHost } from './core';
import { errorText, hostChannel, type HostEventPayload } from './hostChannel';
import { textArg, type TextArg, type TextVersion } from './textVersion';
import { fetchHeldText } from './heldText';

export type { HostEventPayload } from './hostChannel';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export const OPEN_FILE_FILTERS: readonly FileFilter[] = [
  { name: 'JSON and convertible', extensions: ['json', 'txt', 'yaml', 'yml', 'xml', 'csv'] },
  { name: 'JSON', extensions: ['json', 'txt'] },
  { name: 'YAML', extensions: ['yaml', 'yml'] },
  { name: 'XML', extensions: ['xml'] },
  { name: 'CSV', extensions: ['csv'] },
];

export const SAVE_FILE_FILTERS: readonly FileFilter[] = [{ name: 'JSON', extensions: ['json'] }];

export const DEFAULT_SAVE_NAME = 'untitled.json';

export const NOT_IN_DESKTOP_HOST = 'The Quillon desktop host is not available.';

export interface OpenedFile {
  path: string;
  content: string;
  /** The version under which the host keeps the file's text, when it keeps it. */
  version?: TextVersion;
}

export interface LatestManifest {
  version: string;
  notes: string | null;
  url: string | null;
  linuxUrl: string | null;
  pageUrl: string | null;
}

export interface DesktopUpdateCheck {
  currentVersion: string;
  update: LatestManifest | null;
}

export type HostEventHandler = (payload: HostEventPayload) => void;
export type Unsubscribe = () => void;

export function isDesktopHost(): boolean {
  return hostChannel() !== null;
}

export async function callCommand<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const host = hostChannel();
  if (!host) throw NOT_IN_DESKTOP_HOST;
  try {
    return (await host.invoke(command, args)) as T;
  } catch (error) {
    throw errorText(error);
  }
}

/**
 * Subscribes to a host event. The subscription completes asynchronously; when `signal`
 * is aborted before it completes (its owner went away), it is removed as soon as it
 * does, and the handler never runs. The returned remover is safe to call more than once.
 */
export async function listen(
  event: string,
  handler: HostEventHandler,
  options: { signal?: AbortSignal } = {},
): Promise<Unsubscribe> {
  await Promise.resolve();
  const host = hostChannel();
  const { signal } = options;
  if (!host || signal?.aborted) return () => {};

  let active = true;
  let removeFromHost: Unsubscribe = () => {};
  const remove = () => {
    if (!active) return;
    active = false;
    signal?.removeEventListener('abort', remove);
    removeFromHost();
  };
  try {
    removeFromHost = host.listen(event, (payload) => {
      // An event already being delivered when the owner unsubscribed must not reach it.
      if (active) handler(payload);
    });
  } catch (error) {
    active = false;
    throw errorText(error);
  }
  signal?.addEventListener('abort', remove);
  return remove;
}

/**
 * `listen` for owners that need a synchronous clean-up (React effects): the returned
 * function removes the subscription whether or not it has completed yet.
 */
export function subscribe(event: string, handler: HostEventHandler): Unsubscribe {
  const owner = new AbortController();
  listen(event, handler, { signal: owner.signal }).catch(() => {});
  return () => owner.abort();
}

/** Shows the open dialog; null when the user cancelled it (nothing is read then). */
export async function openFile(): Promise<OpenedFile | null> {
  const path = await callCommand<unknown>('open_file_dialog', { filters: OPEN_FILE_FILTERS });
  if (typeof path !== 'string' || path === '') return null;
  const { text, version } = await readFileText(path);
  return version ? { path, content: text, version } : { path, content: text };
}

export async function readFile(path: string): Promise<string> {
  return (await readFileText(path)).text;
}

// Inside the window, file texts travel over the app:// scheme: the message channel
// would stall the window for seconds on a file of 100 MB. The host keeps a big file's
// text, so that the calls on it can name its version, and hands it over in pieces.
export async function readFileText(path: string): Promise<TextArg> {
  if (hostChannel() && servedByHost()) {
    try {
      const { body, version } = await core.callBulk('file_read', { path, hold: true });
      // A big file stays in the host and comes over in pieces.
      if (body === null && version) return textArg(await fetchHeldText(core, version, { opened: true }), version);
      return textArg(body ?? '', version ?? null);
    } catch (error) {
      throw errorText(error);
    }
  }
  const content = await callCommand<unknown>('read_text_file_path', { path });
  if (typeof content !== 'string') throw 'The host answered read_text_file_path without a text.';
  return textArg(content);
}

/** Writes the text, named by its version when the host holds it. */
export async function writeFile(path: string, text: string | TextArg): Promise<void> {
  if (hostChannel() && servedByHost()) {
    try {
      await core.call('file_write', { path }, text);
      return;
    } catch (error) {
      throw errorText(error);
    }
  }
  await callCommand('write_text_file_path', { path, contents: typeof text === 'string' ? text : text.text });
}

/** Shows the save dialog and writes there; the chosen path, or null when cancelled. */
export async function saveAs(text: string | TextArg, suggestedName?: string): Promise<string | null> {
  const path = await callCommand<unknown>('save_file_dialog', {
    suggestedName: suggestedName || DEFAULT_SAVE_NAME,
    filters: SAVE_FILE_FILTERS,
  });
  if (typeof path !== 'string' || path === '') return null;
  await writeFile(path, text);
  return path;
}

export async function setWindowTitle(title: string): Promise<void> {
  if (!isDesktopHost()) return;
  await callCommand('set_window_title', { title });
}

export async function launchFilePath(): Promise<string | null> {
  const path = await callCommand<unknown>('get_launch_file_path');
  return typeof path === 'string' && path !== '' ? path : null;
}

export async function appVersion(): Promise<string> {
  if (!isDesktopHost()) return '';
  const version = await callCommand<unknown>('desktop_app_version');
  return typeof version === 'string' ? version : '';
}

export async function latestUpdate(): Promise<DesktopUpdateCheck> {
  return callCommand<DesktopUpdateCheck>('fetch_latest_update');
}

export async function openLink(url: string): Promise<void> {
  await callCommand('open_external_url', { url });
}

/** The last piece of a path split at "/" and "\"; the whole path when that piece is empty. */
export function baseName(path: string): string {
  const pieces = path.split(/[\\/]/);
  const last = pieces[pieces.length - 1];
  return last === '' ? path : last;
}

/** Shows the host's modal message dialog. */
export async function messageDialog(title: string, message: string): Promise<void> {
  await callCommand('message_dialog', { title, message });
}

export const DesktopBridge = {
  isDesktopHost,
  callCommand,
  listen,
  subscribe,
  openFile,
  readFile,
  readFileText,
  writeFile,
  saveAs,
  setWindowTitle,
  launchFilePath,
  appVersion,
  latestUpdate,
  openLink,
  baseName,
  messageDialog,
} as const;
