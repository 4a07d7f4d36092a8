// Text compare: two plain texts side by side in the editor component's diff view, both
// editable, the differences following every edit. Nothing here knows JSON. The texts
// live in the diff view's two models, which go with the view when the screen is left.
import { useEffect, useRef, useState } from 'react';
import type * as Monaco from 'monaco-editor/editor';
import { LARGE_TEXT_CHARS } from '../../editor/CodeEditorPane';
import { DARK_EDITOR_THEME, LIGHT_EDITOR_THEME } from '../../editor/editorThemes';
import { loadedEditor, useEditorLoaded } from '../../editor/loadEditor';
import { t } from '../../shell/LocaleService';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { useTheme } from '../../shell/ThemeService';
import '../tools.css';
import './compare.css';

/** The re-measure once the view has settled after being shown. */
export const RELAYOUT_MS = 100;
const BINARY_RECHECK_MS = 300;

type DiffEditor = Monaco.editor.IStandaloneDiffEditor;
type TextModel = Monaco.editor.ITextModel;

export const DIFF_OPTIONS: Monaco.editor.IStandaloneDiffEditorConstructionOptions = {
  fontFamily: 'monospace',
  fontSize: 12,
  wordWrap: 'bounded',
  wordWrapColumn: 500,
  diffWordWrap: 'inherit',
  minimap: { enabled: false },
  scrollBeyondLastLine: false,
  originalEditable: true,
  readOnly: false,
  renderSideBySide: true,
  // The sides stay side by side at every window width the window allows.
  useInlineViewWhenSpaceIsLimited: false,
  scrollbar: { verticalScrollbarSize: 6, horizontalScrollbarSize: 6 },
  automaticLayout: true,
  renderGutterMenu: true,
  renderMarginRevertIcon: true,
  guides: { indentation: true, highlightActiveIndentation: true },
};

/** What the sides drop above the editor's large-text size (see `fitSize`). */
export const LARGE_TEXT_OPTIONS: Monaco.editor.IDiffEditorOptions = {
  wordWrap: 'off',
  renderGutterMenu: false,
  renderMarginRevertIcon: false,
  guides: { indentation: false, highlightActiveIndentation: false },
};

/** Above this many characters a paste is put in by the screen (see `onPaste`). */
const SCREEN_PASTE_CHARS = 100_000;

/** Control characters that plain text does not hold (tab and line ends aside): binary data. */
const BINARY = '[\\u0000-\\u0008\\u000b\\u000c\\u000e-\\u001f]';
const BINARY_PATTERN = new RegExp(BINARY);

function holdsBinary(model: TextModel): boolean {
  return model.findNextMatch(BINARY, { lineNumber: 1, column: 1 }, true, true, null, false) !== null;
}

export function TextCompareScreen() {
  const theme = useTheme();
  const host = useRef<HTMLDivElement>(null);
  const ready = useEditorLoaded();
  const [drawn, setDrawn] = useState(false);
  const [binary, setBinary] = useState(false);


  useEffect(() => {
    const module = loadedEditor();
    if (!ready || !module || !host.current) return undefined;
    const { monaco } = module;
    const original = monaco.editor.createModel('', 'plaintext');
    const modified = monaco.editor.createModel('', 'plaintext');
    const editor: DiffEditor = monaco.editor.createDiffEditor(host.current, {
      ...DIFF_OPTIONS,
      theme: theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME,
    });
    editor.setModel({ original, modified });
    // Under WebDriver the benchmarks reach the diff view from its pane.
    if (typeof navigator !== 'undefined' && navigator.webdriver) Object.assign(host.current, { quillonDiffEditor: editor });

    const frame = requestAnimationFrame(() => {
      editor.layout();
      setDrawn(true);
    });
    const relayout = setTimeout(() => editor.layout(), RELAYOUT_MS);

    // Above the editor's large-text size the sides drop what does not scale: wrapping at
    // column 500 (a 10 MB side held the page for 3.7-4.8 s, against 0.3-1.7 s unwrapped),
    // the revert arrows (the toolbar between the sides is laid out again for every
    // difference on every scrolled frame; the margin's arrows are made for every
    // difference at once) and the indentation guides (their highlight walks up to 50,000
    // lines from the cursor on every frame, and placing them measures every line in view
    // in the middle of each frame's drawing). A paste is judged before it lands, since the
    // wrapping is worked out as the text arrives.
    const pane = host.current;
    let large = false;
    const fitSize = (incoming = 0) => {
      const now = Math.max(original.getValueLength(), modified.getValueLength()) + incoming > LARGE_TEXT_CHARS;
      if (now === large) return;
      large = now;
      editor.updateOptions(large ? LARGE_TEXT_OPTIONS : DIFF_OPTIONS);
    };
    // The window hands the clipboard's text over anew for every reading (10 MB: 0.6 s a
    // reading), and the editor's own paste reads it three times; a long paste is read
    // once here and put in as the editor's paste would.
    const onPaste = (event: ClipboardEvent) => {
      const text = event.clipboardData?.getData('text/plain') ?? '';
      fitSize(text.length);
      if (text.length <= SCREEN_PASTE_CHARS) return;
      const side = [editor.getOriginalEditor(), editor.getModifiedEditor()].find((one) => one.hasTextFocus());
      if (!side) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      side.trigger('keyboard', 'paste', { text });
    };
    pane.addEventListener('paste', onPaste, true);

    // Binary text is compared like any other; the screen says so.
    let recheck: ReturnType<typeof setTimeout> | null = null;
    const watch = (model: TextModel) =>
      model.onDidChangeContent((event) => {
        fitSize();
        if (event.changes.some((change) => BINARY_PATTERN.test(change.text))) {
          setBinary(true);
          return;
        }
        if (recheck !== null) clearTimeout(recheck);
        recheck = setTimeout(() => {
          recheck = null;
          setBinary(holdsBinary(original) || holdsBinary(modified));
        }, BINARY_RECHECK_MS);
      });
    const listeners = [watch(original), watch(modified)];

    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(relayout);
      if (recheck !== null) clearTimeout(recheck);
      for (const listener of listeners) listener.dispose();
      pane.removeEventListener('paste', onPaste, true);
      // Detached first: models disposed under a live diff view are never let go.
      editor.setModel(null);
      original.dispose();
      modified.dispose();
      editor.dispose();
      setDrawn(false);
      setBinary(false);
    };
    // The view is created once; the theme follows below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready]);

  useEffect(() => {
    loadedEditor()?.monaco.editor.setTheme(theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME);
  }, [theme, ready]);

  const loading = !ready || !drawn;
  return (
    <ScreenFrame name="compare-view">
      <div className="qn-tool-screen qn-compare" data-testid="text-compare">
        <h1 className="qn-tool-title">{t('compare.title')}</h1>
        {binary && (
          <p className="qn-compare-note" role="status" data-testid="compare-binary">
            {t('compare.binary')}
          </p>
        )}
        <div className="qn-compare-area">
          <div className="qn-compare-host" ref={host} data-testid="compare-editor" data-editor-ready={loading ? 'false' : 'true'} />
          {loading && (
            <div className="qn-compare-loading" role="status" aria-label={t('compare.loading')} data-testid="compare-loading">
              <span />
              <span />
              <span />
              <span />
            </div>
          )}
        </div>
      </div>
    </ScreenFrame>
  );
}
