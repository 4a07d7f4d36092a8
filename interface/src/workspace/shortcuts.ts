// The workspace's keyboard shortcuts: which action a key press asks for.

export type ShortcutAction =
  | 'search'
  | 'paste'
  | 'clear'
  | 'open'
  | 'save'
  | 'saveAs'
  | 'beautify'
  | 'minify'
  | 'stringify'
  | 'parse'
  | 'fix';

type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey'>;

const PLAIN: Record<string, ShortcutAction> = { f: 'search', v: 'paste', l: 'clear', o: 'open', s: 'save' };
const SHIFTED: Record<string, ShortcutAction> = {
  b: 'beautify',
  m: 'minify',
  y: 'stringify',
  s: 'saveAs',
  p: 'parse',
  x: 'fix',
};

export function shortcutFor(event: KeyPress): ShortcutAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  return (event.shiftKey ? SHIFTED[key] : PLAIN[key]) ?? null;
}

/** Ctrl+V belongs to a focused text field or editor; elsewhere it runs Paste. */
export function focusTakesPaste(active: Element | null): boolean {
  if (!active) return false;
  if (active.closest('[data-code-editor-pane]')) return true;
  const tag = active.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if (tag === 'INPUT') return true;
  return (active as HTMLElement).isContentEditable === true;
}

export interface ShortcutEntry {
  action: string;
  keys: string[];
  note?: string;
}

export interface ShortcutGroup {
  heading: string;
  entries: ShortcutEntry[];
}

// The minus on the key caps is U+2212.
export const SHORTCUT_TABLE: readonly ShortcutGroup[] = [
  {
    heading: 'JSON actions',
    entries: [
      { action: 'Paste from clipboard', keys: ['Ctrl', 'V'], note: 'When the editor is not focused' },
      { action: 'Open file', keys: ['Ctrl', 'O'] },
      { action: 'Save', keys: ['Ctrl', 'S'] },
      { action: 'Save As', keys: ['Ctrl', 'Shift', 'S'] },
      { action: 'Beautify', keys: ['Ctrl', 'Shift', 'B'] },
      { action: 'Minify', keys: ['Ctrl', 'Shift', 'M'] },
      { action: 'Stringify', keys: ['Ctrl', 'Shift', 'Y'] },
      { action: 'Parse', keys: ['Ctrl', 'Shift', 'P'] },
      { action: 'Fix JSON', keys: ['Ctrl', 'Shift', 'X'] },
      { action: 'Clear editor', keys: ['Ctrl', 'L'] },
    ],
  },
  {
    heading: 'Editor',
    entries: [
      { action: 'Search tree', keys: ['Ctrl', 'F'] },
      { action: 'Increase font size', keys: ['Ctrl', 'Shift', '+'] },
      { action: 'Decrease font size', keys: ['Ctrl', 'Shift', '\u2212'] },
      { action: 'Zoom page in', keys: ['Ctrl', '+'] },
      { action: 'Zoom page out', keys: ['Ctrl', '\u2212'] },
    ],
  },
];
