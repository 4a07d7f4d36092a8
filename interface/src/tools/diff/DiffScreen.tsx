// The structural diff: two JSON texts side by side and every difference between their
// values. Each side's text is held by the host under a version, so a comparison names
// the two sides instead of sending them; typing waits for a pause, and a newer edit
// overtakes a comparison still running. Nothing is kept once the screen is left.
import { useEffect, useRef, useState } from 'react';
import { HostTextMirror } from '../../bridge/hostTextMirror';
import { CodeEditorPane } from '../../editor/CodeEditorPane';
import { useEditorPreferences } from '../../editor/EditorPreferences';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { fill } from '../../views/table/format';
import { SwapIcon } from '../toolIcons';
import { diffCalls as defaultCalls, diffTotal, type DiffAnswer, type DiffCalls, type DiffEntry } from './diffCalls';
import { RangePages } from '../rangePages';
import { measureSince, now } from '../pageTiming';
import { TrashIcon } from './diffIcons';
import { DiffPanel } from './DiffPanel';
import { exportSide, importSide, type ExportKind, type FileNotices } from './diffFiles';
import { ExportMenu, ImportButton } from './SideFileButtons';
import { summaryKey, wholeValueOf, type WholeValue } from './diffText';
import { SideVersions, type Side } from './sideVersions';
import '../tools.css';
import './diff.css';

export const COMPARE_DELAY_MS = 300;
const FONT_SIZE = 12;

const NOTICES: FileNotices = {
  success: (message) => notify.success(message),
  info: (message) => notify.info(message),
  error: (message) => notify.error(message),
};

/** Two empty sides are both {}: nothing differs. */
const EMPTY_ANSWER: DiffAnswer = { leftValid: true, rightValid: true, entries: [] };

export function DiffScreen({ calls = defaultCalls }: { calls?: DiffCalls }) {
  const prefs = useEditorPreferences();
  const [texts, setTexts] = useState<Record<Side, string>>({ left: '', right: '' });
  const [answer, setAnswer] = useState<DiffAnswer>(EMPTY_ANSWER);
  const [pages, setPages] = useState<RangePages<DiffEntry>>(() => new RangePages<DiffEntry>(0, [], () => Promise.resolve([]), () => {}));
  const [whole, setWhole] = useState<WholeValue>(() => () => Promise.reject(new Error('no comparison')));
  const [, pageArrived] = useState(0);
  const [formatting, setFormatting] = useState<Side | null>(null);
  const [versions] = useState(() => new SideVersions(calls));
  const [mirrors] = useState(() => ({
    left: new HostTextMirror(calls, versions.holder('left')),
    right: new HostTextMirror(calls, versions.holder('right')),
  }));
  const comparison = useRef<AbortController | null>(null);

  useEffect(
    () => () => {
      comparison.current?.abort();
      versions.dispose();
    },
    [versions],
  );

  useEffect(() => {
    comparison.current?.abort();
    const owner = new AbortController();
    comparison.current = owner;
    // An edit still being replayed on the host's copy of a side hands that side its version
    // back in a moment: waiting for it spares sending the whole side again.
    const idle = () => Promise.all([mirrors.left.idle(), mirrors.right.idle()]);
    const timer = setTimeout(() => {
      const waited = now();
      void idle().then(() => {
        measureSince('diff: edits replayed', waited);
        if (owner.signal.aborted) return;
        const asked = now();
        calls.compare(versions.named('left', texts.left), versions.named('right', texts.right), owner.signal).then(
          (reply) => {
            measureSince('diff: compared', asked);
            versions.answered(texts, { left: reply.left, right: reply.right });
            if (owner.signal.aborted) return;
            setAnswer(reply.answer);
            const more = (from: number, count: number) => calls.entries(reply.left, reply.right, from, count);
            setPages(new RangePages(diffTotal(reply.answer), reply.answer.entries, more, () => pageArrived((n) => n + 1)));
            setWhole(() => wholeValueOf(async (index) => (await calls.entries(reply.left, reply.right, index, 1, true))[0]));
          },
          (error: unknown) => {
            if (owner.signal.aborted) return;
            notify.error(error instanceof Error && error.message ? error.message : t('diff.failed'));
          },
        );
      });
    }, COMPARE_DELAY_MS);
    return () => {
      clearTimeout(timer);
      owner.abort();
    };
  }, [texts, calls, versions, mirrors]);

  // When a text from outside was handed to the editors: their effects run before this screen's.
  const handed = useRef<number | null>(null);
  useEffect(() => {
    if (handed.current !== null) measureSince('diff: text in the editor', handed.current);
    handed.current = null;
  }, [texts]);

  const edit = (side: Side, text: string) => {
    versions.setText(side, text);
    setTexts((was) => (was[side] === text ? was : { ...was, [side]: text }));
  };

  const format = async (side: Side) => {
    setFormatting(side);
    try {
      const formatted = await calls.format(versions.named(side, texts[side]));
      edit(side, formatted);
    } catch (error) {
      notify.error(error instanceof Error && error.message ? error.message : t('diff.failed'));
    } finally {
      setFormatting(null);
    }
  };

  const importInto = async (side: Side, file: File) => {
    const imported = await importSide(calls, file, NOTICES);
    if (imported === null) return;
    handed.current = now();
    edit(side, imported.text);
    // The host already holds the new text: the next comparison names it (a screen left
    // meanwhile lets it go).
    if (imported.version) versions.holder(side).adoptVersion(imported.text, imported.version);
  };

  const exportFrom = (side: Side, kind: ExportKind) =>
    exportSide(calls, side, kind, versions.named(side, texts[side]), side === 'left' ? answer.leftValid : answer.rightValid, NOTICES);

  const swap = () => {
    versions.swap();
    setTexts((was) => ({ left: was.right, right: was.left }));
    notify.info(t('diff.swapped'));
  };

  const clearAll = () => {
    edit('left', '');
    edit('right', '');
    notify.info(t('diff.cleared'));
  };

  const valid = answer.leftValid && answer.rightValid;
  const count = diffTotal(answer);
  const pane = (side: Side) => {
    const sideValid = side === 'left' ? answer.leftValid : answer.rightValid;
    return (
      <section className={`qn-diff-pane ${side}`} data-testid={`diff-${side}`}>
        <header className="qn-diff-pane-header">
          <span className="qn-diff-pane-title">{t(side === 'left' ? 'diff.left' : 'diff.right')}</span>
          {!sideValid && (
            <span className="qn-diff-invalid" data-testid={`diff-${side}-invalid`}>
              {t('diff.invalid')}
            </span>
          )}
          <button
            type="button"
            className="qn-tool-action qn-diff-format"
            title={t('diff.formatTip')}
            disabled={!sideValid || formatting !== null}
            data-testid={`diff-${side}-format`}
            onClick={() => void format(side)}
          >
            {t('diff.format')}
          </button>
        </header>
        <CodeEditorPane
          value={texts[side]}
          onChange={(text) => edit(side, text)}
          fontFamily={prefs.fontFamily}
          fontSize={FONT_SIZE}
          language="json"
          mirror={mirrors[side]}
          testId={`diff-${side}-editor`}
        />
      </section>
    );
  };

  return (
    <ScreenFrame name="json-diff">
      <div className="qn-tool-screen qn-diff" data-testid="diff-screen">
        <div className="qn-tool-bar qn-diff-bar">
          <button type="button" className="qn-tool-action" data-testid="diff-swap" onClick={swap}>
            <SwapIcon />
            {t('diff.swap')}
          </button>
          <button type="button" className="qn-tool-action" data-testid="diff-clear" onClick={clearAll}>
            <TrashIcon />
            {t('diff.clearAll')}
          </button>
          {(['left', 'right'] as const).map((side) => (
            <span key={side} className="qn-diff-side-files">
              <ImportButton side={side} onFile={(file) => void importInto(side, file)} />
              <ExportMenu side={side} onExport={(kind) => exportFrom(side, kind)} />
            </span>
          ))}
        </div>
        {valid && (
          <div className="qn-diff-summary" data-testid="diff-summary">
            <span className={count === 0 ? 'qn-diff-same' : 'qn-diff-found'} data-testid="diff-summary-text">
              {fill(t(summaryKey(count)), { count })}
            </span>
            {count > 0 && (
              <span className="qn-diff-legend">
                <span className="qn-diff-swatch removed" />
                {t('diff.legendRemoved')}
                <span className="qn-diff-swatch added" />
                {t('diff.legendAdded')}
                <span className="qn-diff-swatch modified" />
                {t('diff.legendModified')}
              </span>
            )}
          </div>
        )}
        <div className="qn-diff-panes">
          {pane('left')}
          {pane('right')}
        </div>
        {valid && count > 0 && <DiffPanel pages={pages} whole={whole} fontFamily={prefs.fontFamily} />}
      </div>
    </ScreenFrame>
  );
}
