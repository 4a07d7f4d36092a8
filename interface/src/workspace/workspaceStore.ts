// The workspace's state lives above the router: the text, the current file and the
// Document survive a visit to a tool screen and the way back.
import { useSyncExternalStore } from 'react';
import { core } from '../bridge/core';
import { textArg, type TextArg, type TextVersion } from '../bridge/textVersion';
import { LARGE_TEXT_CHARS } from '../editor/largeText';

export type WorkspaceTab = 'text' | 'viewer' | 'stats' | 'jq';
export type ViewType = 'tree' | 'graph' | 'node' | 'table';

export const VIEW_TYPES: readonly ViewType[] = ['tree', 'graph', 'node', 'table'];
export const WORKSPACE_TABS: readonly WorkspaceTab[] = ['text', 'viewer', 'stats', 'jq'];

export function isViewType(value: unknown): value is ViewType {
  return typeof value === 'string' && (VIEW_TYPES as readonly string[]).includes(value);
}

/** What the core tells about a parsed document; the document itself stays in the host. */
export interface DocumentSummary {
  [field: string]: unknown;
}

export interface ParsedDocument {
  id: number;
  summary: DocumentSummary;
}

export interface WorkspaceState {
  text: string;
  /** The host's copy of exactly `text`, or null when it holds none (the text is then sent). */
  textVersion: TextVersion | null;
  /** The text as last opened or saved; null when it was never tied to a file. */
  savedText: string | null;
  activeTab: WorkspaceTab;
  viewType: ViewType;
  document: ParsedDocument | null;
  parsing: boolean;
  lastParseDurationMs: number | null;
  dualParseError: string | null;
  performanceMode: boolean;
  currentPath: string | null;
  /** The source format of the current file when it was converted on opening. */
  convertedFrom: string | null;
  fixing: boolean;
  exportMenuOpen: boolean;
  splitRatio: number;
  selectedPath: string;
  searchVisible: boolean;
  searchQuery: string;
  shortcutsOpen: boolean;
  whatsNewOpen: boolean;
}

export const INITIAL_STATE: WorkspaceState = {
  text: '',
  textVersion: null,
  savedText: null,
  activeTab: 'text',
  viewType: 'tree',
  document: null,
  parsing: false,
  lastParseDurationMs: null,
  dualParseError: null,
  performanceMode: true,
  currentPath: null,
  convertedFrom: null,
  fixing: false,
  exportMenuOpen: false,
  splitRatio: 0.5,
  selectedPath: '$',
  searchVisible: false,
  searchQuery: '',
  shortcutsOpen: false,
  whatsNewOpen: false,
};

type Listener = () => void;

/**
 * Huge texts replaced as a whole (by an action, a file) whose host copies are kept: the
 * editor keeps their models for Undo (as many as this), Undo brings such a text back,
 * and its next parse, action or save names it instead of sending 100 MB again.
 */
export const KEPT_REPLACED_VERSIONS = 2;

/**
 * `release` tells the host that a text version is no longer named by anyone: the text
 * changed, or a newer version of it came.
 */
export function createWorkspaceStore(initial: WorkspaceState = INITIAL_STATE, release: (version: TextVersion) => void = () => {}) {
  let state = initial;
  /** Counts the texts set: a Document parsed at one revision is the Document of that text. */
  let revision = 0;
  const listeners = new Set<Listener>();
  const textListeners = new Set<(text: string) => void>();
  /** Once per run: the launch file is opened at the first start of the screen only. */
  let launchFileHandled = false;
  let replaced: Array<{ text: string; version: TextVersion }> = [];

  const keepReplaced = (text: string, version: TextVersion) => {
    replaced.push({ text, version });
    while (replaced.length > KEPT_REPLACED_VERSIONS) release((replaced.shift() as { version: TextVersion }).version);
  };
  /** The kept version of exactly `text`, taken out of the kept ones; null when none. */
  const recall = (text: string): TextVersion | null => {
    // The lengths first: comparing two long texts is a pass over both.
    const at = replaced.findIndex((kept) => kept.version.length === text.length && kept.text === text);
    return at < 0 ? null : replaced.splice(at, 1)[0].version;
  };

  const emit = () => {
    for (const listener of listeners) listener();
  };

  return {
    get(): WorkspaceState {
      return state;
    },
    update(patch: Partial<WorkspaceState>): void {
      state = { ...state, ...patch };
      emit();
    },
    /**
     * Every change of the text goes through here, so listeners (validation, live parse) see
     * it. A new text has no version unless `patch` gives the one the host holds it under.
     */
    setText(text: string, patch: Partial<WorkspaceState> = {}): void {
      if (text === state.text && Object.keys(patch).length === 0) return;
      const changed = text !== state.text;
      const previous = state.textVersion;
      const before = state.text;
      const textVersion = patch.textVersion !== undefined ? patch.textVersion : changed ? recall(text) : previous;
      state = { ...state, ...patch, text, textVersion };
      revision++;
      if (previous && previous.id !== textVersion?.id) {
        if (changed && before.length > LARGE_TEXT_CHARS) keepReplaced(before, previous);
        else release(previous);
      }
      emit();
      if (changed) for (const listener of textListeners) listener(text);
    },
    /**
     * Changes with every text set through `setText` (an edit, an opened file, a whole-text
     * action, even one that gives the same text back) and with `reset`.
     */
    textRevision(): number {
      return revision;
    },
    /** The text as calls take it: named by its version while the host holds it. */
    textArg(): TextArg {
      return textArg(state.text, state.textVersion);
    },
    /**
     * The host holds `text` under `version` (a parse kept it, the editor's changes were
     * replayed there). Taken only while `text` is still the text; otherwise released.
     */
    adoptVersion(text: string, version: TextVersion): void {
      if (text !== state.text || version.length !== text.length) {
        release(version);
        return;
      }
      const previous = state.textVersion;
      if (previous?.id === version.id) return;
      state = { ...state, textVersion: version };
      if (previous) release(previous);
      emit();
    },
    /** Hands the version over to whoever edits the host's copy (which consumes it); null when none. */
    takeVersion(): TextVersion | null {
      const version = state.textVersion;
      if (version) {
        state = { ...state, textVersion: null };
        emit();
      }
      return version;
    },
    onTextChange(listener: (text: string) => void): () => void {
      textListeners.add(listener);
      return () => textListeners.delete(listener);
    },
    subscribe(listener: Listener): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** Answers true the first time only. */
    claimLaunchFile(): boolean {
      if (launchFileHandled) return false;
      launchFileHandled = true;
      return true;
    },
    /** Unsaved work: the text differs from what was last opened or saved (an empty new text is nothing). */
    hasUnsavedChanges(): boolean {
      return state.savedText === null ? state.text !== '' : state.text !== state.savedText;
    },
    reset(next: WorkspaceState = INITIAL_STATE): void {
      for (const kept of replaced) release(kept.version);
      replaced = [];
      state = next;
      revision++;
      launchFileHandled = false;
      emit();
    },
  };
}

export type WorkspaceStore = ReturnType<typeof createWorkspaceStore>;

export const workspaceStore: WorkspaceStore = createWorkspaceStore(INITIAL_STATE, (version) => core.release(version));

export function useWorkspace(store: WorkspaceStore = workspaceStore): WorkspaceState {
  return useSyncExternalStore(store.subscribe, store.get);
}
