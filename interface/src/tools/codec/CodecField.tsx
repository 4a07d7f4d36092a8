// One field of the encoder/decoder. An ordinary text sits in a plain text field. A long
// one goes to the editor component instead: the window lays a plain field's text out
// whole on every key and on every replacement (about a second for 1 MB without spaces,
// the usual shape of Base64), where the editor lays out only the lines in view. The
// switch keeps the focus and the selection; a paste that makes the text long goes
// straight to the editor, without the plain field laying it out first.
import { useEffect, useLayoutEffect, useRef, type MutableRefObject } from 'react';
import type * as Monaco from 'monaco-editor/editor';
import { DARK_EDITOR_THEME, LIGHT_EDITOR_THEME } from '../../editor/editorThemes';
import { loadedEditor, useEditorLoaded } from '../../editor/loadEditor';
import { useTheme } from '../../shell/ThemeService';
import { changedSpan } from './changedSpan';

/** Above this many UTF-16 units a field is an editor... */
export const EDITOR_ABOVE_UNITS = 64 * 1024;
/** ...and it becomes a plain field again below this many (no flapping at the edge). */
export const PLAIN_BELOW_UNITS = 32 * 1024;

const FONT_SIZE = 13;

/** Whether a field holding `length` units is an editor, given what it is now. */
export function wantsEditor(length: number, editorNow: boolean): boolean {
  return editorNow ? length >= PLAIN_BELOW_UNITS : length > EDITOR_ABOVE_UNITS;
}

interface Carry {
  focused: boolean;
  start: number;
  end: number;
}

export interface CodecFieldProps {
  text: string;
  onEdit(text: string): void;
  placeholder: string;
  label: string;
  fontFamily: string;
  testId: string;
}

export function CodecField({ text, onEdit, placeholder, label, fontFamily, testId }: CodecFieldProps) {
  const ready = useEditorLoaded(text.length > EDITOR_ABOVE_UNITS);
  const plain = useRef<HTMLTextAreaElement | null>(null);
  const editor = useRef<Monaco.editor.IStandaloneCodeEditor | null>(null);
  const editorNow = useRef(false);
  const carry = useRef<Carry | null>(null);
  const pasted = useRef<Carry | null>(null);


  // Until the component has loaded, a long text stays in the plain field.
  const asEditor = ready && wantsEditor(text.length, editorNow.current);
  if (asEditor !== editorNow.current) {
    carry.current = pasted.current ?? (asEditor ? plainSelection(plain.current) : editorSelection(editor.current));
    editorNow.current = asEditor;
  }
  pasted.current = null;

  useLayoutEffect(() => {
    const field = plain.current;
    const moved = carry.current;
    if (asEditor || !field || !moved) return;
    carry.current = null;
    if (!moved.focused) return;
    field.focus();
    field.setSelectionRange(moved.start, moved.end);
  }, [asEditor]);

  if (asEditor) {
    return (
      <EditorField text={text} onEdit={onEdit} label={label} fontFamily={fontFamily} testId={testId} carry={carry} view={editor} />
    );
  }
  return (
    <textarea
      ref={plain}
      className="qn-codec-field"
      style={{ fontFamily }}
      value={text}
      spellCheck={false}
      placeholder={placeholder}
      aria-label={label}
      data-testid={testId}
      onChange={(event) => onEdit(event.target.value)}
      onPaste={(event) => {
        if (!ready) return;
        const field = event.currentTarget;
        // The plain field keeps line ends as line feeds; so does its paste.
        const piece = event.clipboardData.getData('text/plain').replace(/\r\n?/g, '\n');
        const next = field.value.slice(0, field.selectionStart) + piece + field.value.slice(field.selectionEnd);
        if (!wantsEditor(next.length, false)) return;
        event.preventDefault();
        const caret = field.selectionStart + piece.length;
        pasted.current = { focused: true, start: caret, end: caret };
        onEdit(next);
      }}
    />
  );
}

function plainSelection(field: HTMLTextAreaElement | null): Carry | null {
  if (!field) return null;
  return { focused: document.activeElement === field, start: field.selectionStart, end: field.selectionEnd };
}

function editorSelection(view: Monaco.editor.IStandaloneCodeEditor | null): Carry | null {
  const model = view?.getModel();
  const selection = view?.getSelection();
  if (!view || !model || !selection) return null;
  return {
    focused: view.hasTextFocus(),
    start: model.getOffsetAt(selection.getStartPosition()),
    end: model.getOffsetAt(selection.getEndPosition()),
  };
}

/**
 * Puts `text` in place of `before`, the model's text, as one undoable edit of only the part that differs (a typed
 * key changes a few units of a long conversion). Carriage returns are left to a whole
 * replacement, which settles the model's line ends from the text itself.
 */
function replaceText(model: Monaco.editor.ITextModel, before: string, text: string): void {
  if (text.includes('\r') || before.includes('\r')) {
    model.setValue(text);
    return;
  }
  const { prefix, suffix } = changedSpan(before, text);
  const start = model.getPositionAt(prefix);
  const end = model.getPositionAt(before.length - suffix);
  const range = { startLineNumber: start.lineNumber, startColumn: start.column, endLineNumber: end.lineNumber, endColumn: end.column };
  model.pushEditOperations([], [{ range, text: text.slice(prefix, text.length - suffix) }], () => null);
}

interface EditorFieldProps {
  text: string;
  onEdit(text: string): void;
  label: string;
  fontFamily: string;
  testId: string;
  carry: MutableRefObject<Carry | null>;
  /** Set to the editor while it stands (the field reads its selection when it switches back). */
  view: MutableRefObject<Monaco.editor.IStandaloneCodeEditor | null>;
}

function EditorField({ text, onEdit, label, fontFamily, testId, carry, view }: EditorFieldProps) {
  const theme = useTheme();
  const host = useRef<HTMLDivElement>(null);
  // The text the editor holds as far as the screen knows: what it was given or reported.
  const shown = useRef(text);
  const applying = useRef(false);
  const latest = useRef(onEdit);
  latest.current = onEdit;

  useLayoutEffect(() => {
    const module = loadedEditor();
    if (!module || !host.current) return undefined;
    const editor = module.monaco.editor.create(host.current, {
      value: shown.current,
      language: 'plaintext',
      theme: theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME,
      automaticLayout: true,
      fontFamily,
      fontSize: FONT_SIZE,
      wordWrap: 'on',
      // A plain field's look: no gutter, no rulers, no helpers that read the whole text.
      lineNumbers: 'off',
      glyphMargin: false,
      folding: false,
      lineDecorationsWidth: 10,
      lineNumbersMinChars: 0,
      minimap: { enabled: false },
      overviewRulerLanes: 0,
      overviewRulerBorder: false,
      hideCursorInOverviewRuler: true,
      renderLineHighlight: 'none',
      scrollBeyondLastLine: false,
      padding: { top: 10, bottom: 10 },
      occurrencesHighlight: 'off',
      selectionHighlight: false,
      matchBrackets: 'never',
      guides: { indentation: false },
      stickyScroll: { enabled: false },
      quickSuggestions: false,
      suggestOnTriggerCharacters: false,
      wordBasedSuggestions: 'off',
      links: false,
      colorDecorators: false,
      unicodeHighlight: { ambiguousCharacters: false, invisibleCharacters: false, nonBasicASCII: false },
      unusualLineTerminators: 'off',
      tabFocusMode: true,
      scrollbar: { verticalScrollbarSize: 10, horizontalScrollbarSize: 6 },
      ariaLabel: label,
    });
    view.current = editor;
    if (typeof navigator !== 'undefined' && navigator.webdriver) Object.assign(host.current, { quillonEditor: editor });

    const moved = carry.current;
    carry.current = null;
    const model = editor.getModel();
    if (moved && model) {
      const start = model.getPositionAt(moved.start);
      const end = model.getPositionAt(moved.end);
      editor.setSelection({ startLineNumber: start.lineNumber, startColumn: start.column, endLineNumber: end.lineNumber, endColumn: end.column });
      editor.revealPositionInCenter(end);
      if (moved.focused) editor.focus();
    }

    const listener = editor.onDidChangeModelContent(() => {
      // A replacement from the screen is no edit of the user's.
      if (applying.current) return;
      const value = editor.getValue();
      shown.current = value;
      latest.current(value);
    });
    return () => {
      listener.dispose();
      view.current = null;
      editor.dispose();
    };
    // Created once; the text, theme and font follow below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    const editor = view.current;
    const before = shown.current;
    if (!editor || text === before) return;
    shown.current = text;
    const model = editor.getModel();
    if (!model) return;
    applying.current = true;
    try {
      replaceText(model, before, text);
    } finally {
      applying.current = false;
    }
  }, [text]);

  useEffect(() => {
    loadedEditor()?.monaco.editor.setTheme(theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME);
  }, [theme]);

  useEffect(() => {
    view.current?.updateOptions({ fontFamily });
  }, [fontFamily]);

  return <div ref={host} className="qn-codec-editor" data-testid={testId} data-field="editor" />;
}
