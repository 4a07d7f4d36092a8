// The type generator: the sample JSON on the left, typed declarations in the chosen
// language on the right. The core checks every edit of the sample and generates from
// the last one that parsed, only when Generate is pressed. Nothing is kept once the
// screen is left.
import { useEffect, useRef, useState } from 'react';
import { CodeEditorPane, LARGE_TEXT_CHARS, type EditorLanguage } from '../../editor/CodeEditorPane';
import { DEFAULT_FONT } from '../../editor/EditorPreferences';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { fill } from '../../views/table/format';
import { ToolMenu } from '../ToolMenu';
import { CheckIcon, CodeIcon, CopyIcon } from '../toolIcons';
import { SampleSource } from './sampleSource';
import { typesCalls as defaultCalls, type TypesCalls } from './typesCalls';
import '../tools.css';
import './types.css';

/** The languages in menu order; the id also names the output's highlighting. */
export const LANGUAGES: readonly EditorLanguage[] = ['typescript', 'php', 'python', 'go', 'java', 'csharp', 'rust', 'kotlin', 'swift'];

export const COPIED_MS = 2000;
const FONT_SIZE = 13;
const MB = 1024 * 1024;

/** What the output pane shows of an output too big to draw whole: its first lines. */
export function shownOutput(output: string): { text: string; partial: boolean } {
  if (output.length <= LARGE_TEXT_CHARS) return { text: output, partial: false };
  const cut = output.lastIndexOf('\n', LARGE_TEXT_CHARS);
  return { text: output.slice(0, cut > 0 ? cut : LARGE_TEXT_CHARS), partial: true };
}

export function TypeGeneratorScreen({ calls = defaultCalls }: { calls?: TypesCalls }) {
  const [source] = useState(() => new SampleSource(calls));
  const [text, setText] = useState('');
  const [language, setLanguage] = useState<EditorLanguage>('typescript');
  const [rootName, setRootName] = useState('Root');
  const [output, setOutput] = useState('');
  const [busy, setBusy] = useState(false);
  const [copied, setCopied] = useState(false);
  const generation = useRef<AbortController | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      source.dispose();
      generation.current?.abort();
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    },
    [source],
  );

  const label = t(`types.languages.${language}`);
  const choices = LANGUAGES.map((id) => ({ id, label: t(`types.languages.${id}`) }));

  const onSourceChange = (next: string) => {
    setText(next);
    source.edit(next);
  };

  const generate = async () => {
    generation.current?.abort();
    const owner = new AbortController();
    generation.current = owner;
    setBusy(true);
    try {
      await source.settled();
      if (owner.signal.aborted) return;
      const sample = source.lastGood();
      if (!sample) {
        notify.error(t(text !== '' ? 'types.invalidJson' : 'types.noJson'));
        return;
      }
      const code = await calls.generate(language, rootName, sample, owner.signal);
      if (owner.signal.aborted) return;
      setOutput(code);
      notify.success(fill(t('types.generated'), { label }));
    } catch (error) {
      if (owner.signal.aborted) return;
      const message = error instanceof Error ? error.message : '';
      notify.error(message || t('types.failed'));
      setOutput('');
    } finally {
      if (generation.current === owner) {
        generation.current = null;
        setBusy(false);
      }
    }
  };

  const copy = () => {
    navigator.clipboard.writeText(output).then(
      () => {
        notify.success(fill(t('types.codeCopied'), { label }));
        setCopied(true);
        if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
        copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
      },
      () => notify.error(t('types.copyFailed')),
    );
  };

  const shown = shownOutput(output);
  return (
    <ScreenFrame name="json-types">
      <div className="qn-tool-screen qn-types" data-testid="type-generator">
        <div className="qn-tool-bar">
          <ToolMenu
            choices={choices}
            current={language}
            onChoose={(id) => setLanguage(id as EditorLanguage)}
            label={t('types.language')}
            testId="types-language"
            mark="check"
          />
          <input
            className="qn-tool-input"
            value={rootName}
            placeholder={t('types.rootPlaceholder')}
            aria-label={t('types.rootName')}
            spellCheck={false}
            data-testid="types-root-name"
            onChange={(event) => setRootName(event.target.value)}
          />
          <button type="button" className="qn-tool-action primary" data-testid="types-generate" aria-busy={busy} onClick={() => void generate()}>
            {busy ? <span className="qn-spinner" aria-hidden="true" /> : <CodeIcon />}
            {t('types.generate')}
          </button>
          {output !== '' && (
            <button type="button" className="qn-tool-action" data-testid="types-copy" onClick={copy}>
              {copied ? <CheckIcon /> : <CopyIcon />}
              {t(copied ? 'types.copied' : 'types.copy')}
            </button>
          )}
        </div>
        <div className="qn-tool-columns qn-types-panes">
          <section className="qn-types-pane">
            <h2 className="qn-tool-pane-title">{t('types.source')}</h2>
            <CodeEditorPane
              value={text === '' ? '{}' : text}
              onChange={onSourceChange}
              fontFamily={DEFAULT_FONT}
              fontSize={FONT_SIZE}
              language="json"
              testId="types-source"
            />
          </section>
          <section className="qn-types-pane">
            <h2 className="qn-tool-pane-title" data-testid="types-output-title">
              {fill(t('types.output'), { label })}
            </h2>
            {shown.partial && (
              <p className="qn-types-note" data-testid="types-output-note">
                {fill(t('types.largeOutput'), {
                  total: (output.length / MB).toFixed(1),
                  shown: (shown.text.length / MB).toFixed(1),
                })}
              </p>
            )}
            <CodeEditorPane
              value={output === '' ? fill(t('types.outputEmpty'), { label }) : shown.text}
              fontFamily={DEFAULT_FONT}
              fontSize={FONT_SIZE}
              language={language}
              readOnly
              testId="types-output"
            />
          </section>
        </div>
      </div>
    </ScreenFrame>
  );
}
