// What the workspace's actions work with; tests pass their own.
import { DesktopBridge } from '../bridge/DesktopBridge';
import { notify } from '../shell/notify';
import { documentCalls, type DocumentCalls } from './documentCalls';
import { workspaceStore, type WorkspaceStore } from './workspaceStore';

export interface Clipboard {
  readText(): Promise<string>;
  writeText(text: string): Promise<void>;
}

export interface WorkspaceContext {
  store: WorkspaceStore;
  calls: DocumentCalls;
  notify: typeof notify;
  bridge: typeof DesktopBridge;
  clipboard: Clipboard;
}

const systemClipboard: Clipboard = {
  readText: () => navigator.clipboard.readText(),
  writeText: (text) => navigator.clipboard.writeText(text),
};

export const defaultContext: WorkspaceContext = {
  store: workspaceStore,
  calls: documentCalls,
  notify,
  bridge: DesktopBridge,
  clipboard: systemClipboard,
};

/**
 * Blank by the program's wide white space (the same set the core trims). Copy asks it
 * (a clipboard copy needs no call to the core); the text actions, Fix, Export and the
 * validation check are told by the core.
 */
export function isBlank(text: string): boolean {
  return /^[\s\u00a0\ufeff\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*$/.test(text);
}
