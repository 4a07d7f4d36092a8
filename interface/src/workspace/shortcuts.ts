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

/** One line of the shortcuts dialog; `action` and `note` are dictionary keys. */
export interface ShortcutEntry {
  action: string;
  keys: string[];
  note?: string;
}

export interface ShortcutGroup {
  /** A dictionary key. */
  heading: string;
  entries: ShortcutEntry[];
}

// The minus on the key caps is U+2212.
export const SHORTCUT_TABLE: readonly ShortcutGroup[] = [
  {
    heading: 'shortcuts.jsonActions',
    entries: [
      { action: 'shortcuts.paste', keys: ['Ctrl', 'V'], note: 'shortcuts.pasteNote' },
      { action: 'shortcuts.open', keys: ['Ctrl', 'O'] },
      { action: 'shortcuts.save', keys: ['Ctrl', 'S'] },
      { action: 'shortcuts.saveAs', keys: ['Ctrl', 'Shift', 'S'] },
      { action: 'shortcuts.beautify', keys: ['Ctrl', 'Shift', 'B'] },
      { action: 'shortcuts.minify', keys: ['Ctrl', 'Shift', 'M'] },
      { action: 'shortcuts.stringify', keys: ['Ctrl', 'Shift', 'Y'] },
      { action: 'shortcuts.parse', keys: ['Ctrl', 'Shift', 'P'] },
      { action: 'shortcuts.fix', keys: ['Ctrl', 'Shift', 'X'] },
      { action: 'shortcuts.clear', keys: ['Ctrl', 'L'] },
    ],
  },
  {
    heading: 'shortcuts.editor',
    entries: [
      { action: 'shortcuts.searchTree', keys: ['Ctrl', 'F'] },
      { action: 'shortcuts.increaseFont', keys: ['Ctrl', 'Shift', '+'] },
      { action: 'shortcuts.decreaseFont', keys: ['Ctrl', 'Shift', '\u2212'] },
      { action: 'shortcuts.zoomIn', keys: ['Ctrl', '+'] },
      { action: 'shortcuts.zoomOut', keys: ['Ctrl', '\u2212'] },
    ],
  },
];
