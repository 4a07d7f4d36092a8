// The editor font, its size and the two workspace layout switches, shared by every
// pane, view and toolbar. Each holder re-reads the store on "quillon-editor-prefs"
// (raised after every write) and on storage events from other windows, so all agree.
import { useEffect, useSyncExternalStore } from 'react';
import { preferenceStore, type KeyValueStore } from '../shell/stores';

export const FONT_KEY = 'json-viewer-font';
export const FONT_SIZE_KEY = 'json-viewer-font-size';
export const COMPACT_TOOLBAR_KEY = 'json-viewer-compact-toolbar';
export const DUAL_MODE_KEY = 'json-viewer-dual-mode';
export const EDITOR_PREFS_EVENT = 'quillon-editor-prefs';

export const MIN_FONT_SIZE = 10;
export const MAX_FONT_SIZE = 24;
export const DEFAULT_FONT_SIZE = 12;

export interface EditorFont {
  name: string;
  id: string;
}

export const EDITOR_FONTS: readonly EditorFont[] = [
  { name: 'Fira Code', id: 'var(--font-fira-code), monospace' },
  { name: 'Martian Mono', id: 'var(--font-martian-mono), monospace' },
  { name: 'Geist Mono', id: 'var(--font-geist-mono), monospace' },
  { name: 'JetBrains Mono', id: 'var(--font-jetbrains-mono), monospace' },
  { name: 'Source Code Pro', id: 'var(--font-source-code-pro), monospace' },
  { name: 'Roboto Mono', id: 'var(--font-roboto-mono), monospace' },
  { name: 'Geist Sans', id: 'var(--font-geist-sans), sans-serif' },
];

export const DEFAULT_FONT = EDITOR_FONTS[0].id;

export interface EditorPrefs {
  fontFamily: string;
  fontSize: number;
  compactToolbar: boolean;
  dualMode: boolean;
}

export const DEFAULT_PREFS: EditorPrefs = {
  fontFamily: DEFAULT_FONT,
  fontSize: DEFAULT_FONT_SIZE,
  compactToolbar: false,
  dualMode: false,
};

export function clampFontSize(size: number): number {
  return Math.min(MAX_FONT_SIZE, Math.max(MIN_FONT_SIZE, Math.trunc(size)));
}

/** Leading digits after optional white space and sign, as a stored size is read ("14.7" is 14). */
export function readFontSize(stored: string | null): number {
  if (stored === null) return DEFAULT_FONT_SIZE;
  const match = /^\s*([+-]?\d+)/.exec(stored);
  if (!match) return DEFAULT_FONT_SIZE;
  return clampFontSize(Number(match[1]));
}

export function readFont(stored: string | null): string {
  return EDITOR_FONTS.some((font) => font.id === stored) ? (stored as string) : DEFAULT_FONT;
}

function readFlag(stored: string | null): boolean {
  return stored === 'true';
}

export function readPrefs(store: KeyValueStore = preferenceStore): EditorPrefs {
  return {
    fontFamily: readFont(store.get(FONT_KEY)),
    fontSize: readFontSize(store.get(FONT_SIZE_KEY)),
    compactToolbar: readFlag(store.get(COMPACT_TOOLBAR_KEY)),
    dualMode: readFlag(store.get(DUAL_MODE_KEY)),
  };
}

// A value whose write the store refused still applies for this run.
const overrides = new Map<string, string>();

function write(key: string, value: string, store: KeyValueStore = preferenceStore): void {
  ensureStarted();
  store.set(key, value);
  if (store.get(key) === value) overrides.delete(key);
  else overrides.set(key, value);
  // Raised even when the write failed.
  window.dispatchEvent(new Event(EDITOR_PREFS_EVENT));
}

function readWithOverrides(): EditorPrefs {
  const store: KeyValueStore = {
    ...preferenceStore,
    get: (key) => overrides.get(key) ?? preferenceStore.get(key),
  };
  return readPrefs(store);
}

let current: EditorPrefs = DEFAULT_PREFS;
let started = false;
const listeners = new Set<() => void>();

function refresh(): void {
  const next = readWithOverrides();
  if (
    next.fontFamily === current.fontFamily &&
    next.fontSize === current.fontSize &&
    next.compactToolbar === current.compactToolbar &&
    next.dualMode === current.dualMode
  )
    return;
  current = next;
  for (const listener of listeners) listener();
}

function ensureStarted(): void {
  if (started || typeof window === 'undefined') return;
  started = true;
  current = readWithOverrides();
  window.addEventListener(EDITOR_PREFS_EVENT, refresh);
  window.addEventListener('storage', refresh);
}

/** Tests: forget what this run wrote and read the store afresh. */
export function resetEditorPreferences(): void {
  overrides.clear();
  current = readWithOverrides();
  for (const listener of listeners) listener();
}

export const EditorPreferences = {
  get values(): EditorPrefs {
    ensureStarted();
    return current;
  },
  get canIncreaseFontSize(): boolean {
    return EditorPreferences.values.fontSize < MAX_FONT_SIZE;
  },
  get canDecreaseFontSize(): boolean {
    return EditorPreferences.values.fontSize > MIN_FONT_SIZE;
  },
  setFontFamily(id: string): void {
    if (!EDITOR_FONTS.some((font) => font.id === id)) return;
    write(FONT_KEY, id);
  },
  setFontSize(size: number): void {
    if (!Number.isFinite(size)) return;
    write(FONT_SIZE_KEY, String(clampFontSize(size)));
  },
  increaseFontSize(): void {
    EditorPreferences.setFontSize(EditorPreferences.values.fontSize + 1);
  },
  decreaseFontSize(): void {
    EditorPreferences.setFontSize(EditorPreferences.values.fontSize - 1);
  },
  setCompactToolbar(on: boolean): void {
    write(COMPACT_TOOLBAR_KEY, on ? 'true' : 'false');
  },
  setDualMode(on: boolean): void {
    write(DUAL_MODE_KEY, on ? 'true' : 'false');
  },
  toggleCompactToolbar(): void {
    EditorPreferences.setCompactToolbar(!EditorPreferences.values.compactToolbar);
  },
  toggleDualMode(): void {
    EditorPreferences.setDualMode(!EditorPreferences.values.dualMode);
  },
  subscribe(listener: () => void): () => void {
    ensureStarted();
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
};

/**
 * The font-size step asked for by a key press (Ctrl or Meta with Shift, without Alt),
 * or 0 when the press is not a font-size shortcut.
 */
export function fontSizeStep(event: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>): number {
  if (!(event.ctrlKey || event.metaKey) || !event.shiftKey || event.altKey) return 0;
  if (event.key === '+' || event.key === '=' || event.code === 'Equal' || event.code === 'NumpadAdd') return 1;
  if (event.key === '-' || event.key === '_' || event.code === 'Minus' || event.code === 'NumpadSubtract') return -1;
  return 0;
}

// One window-wide handler while any holder exists; it runs in the capture phase so
// it sees the press before the editor's own bindings.
let holders = 0;
function onFontSizeKey(event: KeyboardEvent): void {
  const step = fontSizeStep(event);
  if (step === 0) return;
  event.preventDefault();
  event.stopPropagation();
  event.stopImmediatePropagation();
  EditorPreferences.setFontSize(readWithOverrides().fontSize + step);
}

function holdFontSizeShortcut(): () => void {
  if (holders++ === 0) window.addEventListener('keydown', onFontSizeKey, true);
  return () => {
    if (--holders === 0) window.removeEventListener('keydown', onFontSizeKey, true);
  };
}

/** The current editor preferences; holding them also arms the font-size shortcut. */
export function useEditorPreferences(): EditorPrefs {
  useEffect(() => holdFontSizeShortcut(), []);
  return useSyncExternalStore(EditorPreferences.subscribe, () => EditorPreferences.values);
}
