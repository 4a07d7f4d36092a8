// The text editor of the workspace and the tool screens. It holds no text of its own:
// `value` is shown, edits are reported through `onChange`. A replacement of `value`
// from outside (format, repair, open) is applied as one undoable edit.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import type * as Monaco from 'monaco-editor/editor';
import { useTheme } from '../shell/ThemeService';
import { DARK_EDITOR_THEME, LIGHT_EDITOR_THEME } from './editorThemes';
import { DEFAULT_FONT, DEFAULT_FONT_SIZE } from './EditorPreferences';
import { MIN_STRIP_WIDTH, TICK_COLOURS, TICK_HEIGHT, tickLabel, tickTop, type StripTick } from './errorStrip';
import { loadedEditor, useEditorLoaded } from './loadEditor';
import type { HostTextMirror } from '../bridge/hostTextMirror';
import { WholeTextHistory } from './wholeTextHistory';
import { onFlushPendingEdits } from './pendingEdits';
import { arrivingPreview, arrivingShare, endArrivingPreview, onArrivingChange, takePreparedBuffer } from './arrivingText';
import { t } from '../shell/LocaleService';

export const DEFAULT_PLACEHOLDER = 'Paste or type your JSON here…';

import { LARGE_TEXT_CHARS } from './largeText';

export { LARGE_TEXT_CHARS };

/**
 * A large model is never copied to the language worker: the copy, the worker's own parse
 * and its answers (folds, symbols, colours for a whole document) held the page for
 * seconds on a 12 MB text, and the core checks the JSON already. The editor makes this
 * decision itself only from 50 MB, and only when a model is created, as here.
 */
function keepFromWorker(model: Monaco.editor.ITextModel | null, always = false): void {
  if (model && (always || model.getValueLength() > LARGE_TEXT_CHARS)) (model as unknown as { _isTooLargeForSyncing: boolean })._isTooLargeForSyncing = true;
}

/** What a model of `text` is made from: the buffer built while it arrived, when there is one. */
function modelSource(text: string): string {
  // The editor takes a prepared buffer wherever it takes a text.
  return (takePreparedBuffer(text) ?? text) as unknown as string;
}

export type EditorLanguage =
  | 'json'
  | 'typescript'
  | 'php'
  | 'python'
  | 'go'
  | 'java'
  | 'csharp'
  | 'rust'
  | 'kotlin'
  | 'swift';

export interface CodeEditorPaneProps {
  value: string;
  onChange?: (text: string) => void;
  fontFamily?: string;
  fontSize?: number;
  placeholder?: string;
  language?: EditorLanguage;
  readOnly?: boolean;
  /** Names the pane in the page, for tests and focus checks. */
  testId?: string;
  /** Keeps the host's copy of the text in step with the edits (the workspace editor). */
  mirror?: HostTextMirror;
  /** While a big file's text arrives, shows its beginning read-only (the workspace editor). */
  previewArriving?: boolean;
}

/** The first piece of an arriving text, while one arrives; null otherwise. */
function useArrivingPreview(wanted: boolean): { text: string | null; share: number } {
  const [state, setState] = useState(() => ({ text: wanted ? arrivingPreview() : null, share: arrivingShare() }));
  useEffect(() => {
    if (!wanted) return undefined;
    const read = () => setState({ text: arrivingPreview(), share: arrivingShare() });
    read();
    const stop = onArrivingChange(read);
    // The share is only a progress mark: it is read now and then, not on every piece.
    const timer = setInterval(() => setState((s) => (s.text === null ? s : { ...s, share: arrivingShare() })), 250);
    return () => {
      stop();
      clearInterval(timer);
    };
  }, [wanted]);
  return state;
}

type Editor = Monaco.editor.IStandaloneCodeEditor;

/** Whether the keyboard focus is inside a code editor pane (its own keys go to it). */
export function focusInCodeEditor(): boolean {
  const active = document.activeElement;
  return !!active && !!active.closest('[data-code-editor-pane]');
}

export function CodeEditorPane({
  value,
  onChange,
  fontFamily = DEFAULT_FONT,
  fontSize = DEFAULT_FONT_SIZE,
  placeholder = DEFAULT_PLACEHOLDER,
  language = 'json',
  readOnly = false,
  testId = 'code-editor',
  mirror,
  previewArriving = false,
}: CodeEditorPaneProps) {
  const theme = useTheme();
  // The plain field stays when the component cannot load; the reason is kept for diagnosis.
  const [loadFailure, setLoadFailure] = useState('');
  const ready = useEditorLoaded(true, (error) => setLoadFailure(String(error)));
  const host = useRef<HTMLDivElement>(null);
  const editorRef = useRef<Editor | null>(null);
  const shown = useRef(value);
  const applying = useRef(false);
  const history = useRef<WholeTextHistory<Monaco.editor.ITextModel> | null>(null);
  const latest = useRef({ onChange, readOnly, mirror });
  latest.current = { onChange, readOnly, mirror };
  const [ticks, setTicks] = useState<StripTick[]>([]);
  const arriving = useArrivingPreview(previewArriving);
  // The arriving text's beginning, shown read-only in a model of its own; `before` is
  // the model it stands in front of, shown again (or replaced) when the text has come.
  const previewing = useRef<{ model: Monaco.editor.ITextModel; before: Monaco.editor.ITextModel | null } | null>(null);
  const endPreview = () => {
    const editor = editorRef.current;
    const shownPreview = previewing.current;
    if (!editor || !shownPreview) return;
    previewing.current = null;
    applying.current = true;
    try {
      // (Never disposed while it waits here, but a model that went would leave the editor without one.)
      const before =
        shownPreview.before && !shownPreview.before.isDisposed()
          ? shownPreview.before
          : (loadedEditor()?.monaco.editor.createModel(shown.current, language) ?? null);
      const large = (before?.getValueLength() ?? 0) > LARGE_TEXT_CHARS;
      editor.updateOptions({ readOnly: latest.current.readOnly, wordWrap: large ? 'off' : 'on' });
      editor.setModel(before);
    } finally {
      applying.current = false;
    }
    shownPreview.model.dispose();
  };
  const [strip, setStrip] = useState({ top: 0, right: 0, width: MIN_STRIP_WIDTH, height: 0 });


  // Create the editor once the component is in place.
  useEffect(() => {
    const module = loadedEditor();
    if (!ready || !module || !host.current) return undefined;
    const { monaco } = module;
    const large = shown.current.length > LARGE_TEXT_CHARS;
    const editor = monaco.editor.create(host.current, {
      // The pane owns its models: the editor disposes a model it made itself as soon as
      // another is shown, and the whole-text Undo and the preview show it again. A huge
      // text that arrived in pieces has its buffer made already.
      model: monaco.editor.createModel(large ? modelSource(shown.current) : shown.current, language),
      theme: theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME,
      automaticLayout: true,
      minimap: { enabled: false },
      fontFamily,
      fontSize,
      wordWrap: large ? 'off' : 'on',
      readOnly,
      scrollBeyondLastLine: false,
      tabSize: 2,
      // Both separators are legal inside JSON strings: they stay.
      unusualLineTerminators: 'off',
      cursorStyle: 'line',
      cursorBlinking: 'blink',
      cursorSmoothCaretAnimation: 'on',
      overviewRulerLanes: 1,
      overviewRulerBorder: false,
      scrollbar: { verticalScrollbarSize: 12, horizontalScrollbarSize: 6 },
      ariaLabel: 'Code editor',
    });
    keepFromWorker(editor.getModel());
    editorRef.current = editor;
    // Under WebDriver the benchmarks read what the editor shows from its pane.
    if (typeof navigator !== 'undefined' && navigator.webdriver) Object.assign(host.current, { quillonEditor: editor });
    if (language === 'json') module.setJsonValidation(!large);
    latest.current.mirror?.replaced(shown.current);

    let sendTimer: ReturnType<typeof setTimeout> | null = null;
    const send = () => {
      sendTimer = null;
      const model = editor.getModel();
      if (!model || latest.current.readOnly) return;
      const text = model.getValue();
      shown.current = text;
      latest.current.mirror?.settled(text);
      latest.current.onChange?.(text);
    };
    const sendPending = () => {
      if (sendTimer === null) return;
      clearTimeout(sendTimer);
      send();
    };
    const removeFlusher = onFlushPendingEdits(sendPending);

    const rebuildStrip = () => {
      const model = editor.getModel();
      const layout = editor.getLayoutInfo();
      const ruler = layout.overviewRuler;
      setStrip({ top: ruler.top, right: ruler.right, width: Math.max(ruler.width, MIN_STRIP_WIDTH), height: ruler.height });
      if (!model) {
        setTicks([]);
        return;
      }
      const scrollHeight = editor.getScrollHeight();
      const next: StripTick[] = [];
      for (const marker of monaco.editor.getModelMarkers({ resource: model.uri })) {
        const severity =
          marker.severity === monaco.MarkerSeverity.Error
            ? 'error'
            : marker.severity === monaco.MarkerSeverity.Warning
              ? 'warning'
              : null;
        if (!severity) continue;
        const offset = editor.getTopForLineNumber(marker.startLineNumber);
        next.push({
          severity,
          line: marker.startLineNumber,
          column: marker.startColumn || 1,
          message: marker.message,
          top: tickTop(offset, scrollHeight, ruler.height),
        });
      }
      setTicks(next);
    };

    const wholeText = new WholeTextHistory<Monaco.editor.ITextModel>();
    history.current = wholeText;
    // Shows a kept whole-text model again; the text goes out as if edited.
    const show = (model: Monaco.editor.ITextModel | null) => {
      if (!model) return false;
      applying.current = true;
      try {
        const large = model.getValueLength() > LARGE_TEXT_CHARS;
        editor.updateOptions({ wordWrap: large ? 'off' : 'on' });
        if (language === 'json') module.setJsonValidation(!large);
        editor.setModel(model);
        const text = model.getValue();
        shown.current = text;
        latest.current.mirror?.replaced(text);
        latest.current.onChange?.(text);
      } finally {
        applying.current = false;
      }
      return true;
    };
    const mine = () => editor.hasTextFocus() || editor.hasWidgetFocus();
    const removeHistory = module.addPaneHistory({
      undo: () => {
        const model = editor.getModel();
        return !!model && !previewing.current && !latest.current.readOnly && mine() && show(wholeText.undo(model));
      },
      redo: () => {
        const model = editor.getModel();
        return !!model && !previewing.current && !latest.current.readOnly && mine() && show(wholeText.redo(model));
      },
    });

    const subscriptions = [
      editor.onDidChangeModelContent((event) => {
        rebuildStrip();
        if (applying.current) return;
        if (!event.isUndoing && !event.isRedoing) wholeText.edited();
        if (!latest.current.readOnly)
          latest.current.mirror?.edited(
            event.changes.map((c) => ({ offset: c.rangeOffset, length: c.rangeLength, text: c.text })),
          );
        const model = editor.getModel();
        // A huge text is not copied out on every keystroke.
        if (model && model.getValueLength() > LARGE_TEXT_CHARS) {
          if (sendTimer === null) sendTimer = setTimeout(send, 250);
        } else {
          send();
        }
      }),
      monaco.editor.onDidChangeMarkers((uris) => {
        const model = editor.getModel();
        if (model && uris.some((uri) => uri.toString() === model.uri.toString())) rebuildStrip();
      }),
      editor.onDidLayoutChange(rebuildStrip),
      editor.onDidScrollChange(rebuildStrip),
      editor.onDidChangeModel(rebuildStrip),
      // A pending huge-text change is delivered before the focus leaves, so actions see it.
      editor.onDidBlurEditorText(sendPending),
    ];
    rebuildStrip();

    return () => {
      endPreview();
      sendPending();
      removeFlusher();
      for (const subscription of subscriptions) subscription.dispose();
      removeHistory();
      wholeText.dispose();
      history.current = null;
      editor.getModel()?.dispose();
      editor.dispose();
      editorRef.current = null;
      setTicks([]);
    };
    // The editor is created once per pane; option changes are applied below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready]);

  // A new text from outside: one undoable edit of the whole text.
  useEffect(() => {
    const editor = editorRef.current;
    if (value === shown.current) return;
    // The text that was arriving (or another) takes the place of the preview.
    endPreview();
    endArrivingPreview();
    shown.current = value;
    if (!editor) return;
    const model = editor.getModel();
    if (!model) return;
    const large = value.length > LARGE_TEXT_CHARS;
    editor.updateOptions({ wordWrap: large ? 'off' : 'on' });
    if (language === 'json') loadedEditor()?.setJsonValidation(!large);
    applying.current = true;
    try {
      // A huge text gets a model of its own: Monaco decides when a model is created
      // whether it is too large to tokenize or to copy to the language worker, and an
      // edit that grows a small model to 100 MB would freeze the window for a minute.
      // The model replaced is kept for Undo.
      const module = large || model.getValueLength() > LARGE_TEXT_CHARS ? loadedEditor() : null;
      if (module) {
        const created = module.monaco.editor.createModel(modelSource(value), language);
        keepFromWorker(created);
        editor.setModel(created);
        if (history.current && !readOnly) history.current.replaced(model);
        else model.dispose();
      } else if (readOnly) {
        model.setValue(value);
      } else {
        editor.pushUndoStop();
        editor.executeEdits('quillon', [{ range: model.getFullModelRange(), text: value, forceMoveMarkers: true }]);
        editor.pushUndoStop();
      }
      latest.current.mirror?.replaced(value);
    } finally {
      applying.current = false;
    }
  }, [value, readOnly, language]);

  useEffect(() => {
    editorRef.current?.updateOptions({ fontFamily, fontSize, readOnly: readOnly || !!previewing.current });
  }, [fontFamily, fontSize, readOnly]);

  // While a big file arrives, its first piece is shown read-only; once the arrival ends
  // the text itself has come in through `value` (above), or the previous text is back.
  useEffect(() => {
    const editor = editorRef.current;
    const module = loadedEditor();
    if (!editor || !module) return;
    if (arriving.text === null) {
      endPreview();
      return;
    }
    if (previewing.current) return;
    const model = module.monaco.editor.createModel(arriving.text, language);
    // Only the beginning of a text: the language worker would mark its cut end as an error.
    keepFromWorker(model, true);
    previewing.current = { model, before: editor.getModel() };
    applying.current = true;
    try {
      editor.updateOptions({ readOnly: true, wordWrap: 'off' });
      editor.setModel(model);
    } finally {
      applying.current = false;
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [arriving.text, ready]);

  useEffect(() => {
    loadedEditor()?.monaco.editor.setTheme(theme === 'dark' ? DARK_EDITOR_THEME : LIGHT_EDITOR_THEME);
  }, [theme, ready]);

  useEffect(() => {
    const model = editorRef.current?.getModel();
    const module = loadedEditor();
    if (model && module) module.monaco.editor.setModelLanguage(model, language);
  }, [language]);

  const jumpTo = (tick: StripTick) => {
    const editor = editorRef.current;
    if (!editor) return;
    editor.revealLineInCenter(tick.line);
    editor.setPosition({ lineNumber: tick.line, column: tick.column });
    editor.focus();
  };

  const textStyle: CSSProperties = { fontFamily, fontSize };
  const colours = TICK_COLOURS[theme];

  return (
    <div className="qn-code-editor" data-testid={testId} data-code-editor-pane="" data-editor-ready={ready ? 'true' : 'false'} data-editor-error={loadFailure || undefined}>
      {!ready && (
        <textarea
          className="qn-code-editor-fallback"
          style={textStyle}
          value={value}
          placeholder={placeholder}
          readOnly={readOnly}
          spellCheck={false}
          aria-label="Code editor"
          onChange={(event) => {
            if (readOnly) return;
            shown.current = event.target.value;
            onChange?.(event.target.value);
          }}
        />
      )}
      {ready && <div className="qn-code-editor-host" ref={host} />}
      {ready && arriving.text !== null && (
        <div
          className="qn-code-editor-arriving"
          data-testid={`${testId}-arriving`}
          role="progressbar"
          aria-label={t('workspace.textArriving')}
          title={t('workspace.textArriving')}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(arriving.share * 100)}
        >
          <div className="qn-code-editor-arriving-bar" style={{ width: `${Math.round(arriving.share * 100)}%` }} />
        </div>
      )}
      {ready && (
        <div
          className="qn-error-strip"
          data-testid={`${testId}-error-strip`}
          style={{ top: strip.top, right: strip.right, width: strip.width, height: strip.height }}
        >
          {ticks.map((tick, index) => (
            <button
              key={`${index}-${tick.line}-${tick.column}`}
              type="button"
              className="qn-error-tick"
              data-severity={tick.severity}
              title={tick.message}
              aria-label={tickLabel(tick)}
              style={{ top: tick.top, height: TICK_HEIGHT, background: colours[tick.severity] }}
              onMouseDown={(event) => {
                event.preventDefault();
                event.stopPropagation();
              }}
              onClick={(event) => {
                event.preventDefault();
                event.stopPropagation();
                jumpTo(tick);
              }}
            />
          ))}
        </div>
      )}
    </div>
  );
}
