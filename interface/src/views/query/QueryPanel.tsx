// The JQ tab: a jq filter or a JSONPath expression over the workspace text, evaluated
// 300 ms after the expression or the text stops changing (at once on Apply), the answer
// shown as numbered lines. jq runs in the host's worker process; only the answer to the
// latest request is shown. The text is named by its version, never resent per keystroke.
// An output over 1 MB stays in the host: its lines are fetched as they come into view.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { t } from '../../shell/LocaleService';
import { defaultContext, isBlank, type WorkspaceContext } from '../../workspace/context';
import { useWorkspace } from '../../workspace/workspaceStore';
import { HeldLines, textLines, type LineSource } from './heldLines';
import { OutputLines } from './OutputLines';
import { splitLines } from './outputLines';
import { QueryBuilder } from './QueryBuilder';
import { SyntaxReference } from './SyntaxReference';
import {
  errorMessage,
  nextRequestId,
  queryCalls,
  type BuilderOperator,
  type HeldOutput,
  type QueryCalls,
  type QueryMode,
  type QueryOutput,
  type Suggestion,
} from './queryCalls';
import './query.css';

export const EVALUATION_DELAY_MS = 300;
const INIT_FAILURE = 'Failed to initialize jq: ';
const IDENTITY: Record<QueryMode, string> = { jq: '.', jsonpath: '$' };

export interface QueryPanelProps {
  fontFamily: string;
  ctx?: WorkspaceContext;
  calls?: QueryCalls;
}

interface Answer {
  /** The output's text, or '' (none, or held by the host). */
  output: string;
  held: HeldOutput | null;
  error: string | null;
  loading: boolean;
}

const NO_ANSWER: Answer = { output: '', held: null, error: null, loading: false };

function shown(output: QueryOutput | null): Answer {
  if (output !== null && typeof output === 'object') return { output: '', held: output, error: null, loading: false };
  return { output: output ?? '', held: null, error: null, loading: false };
}

function failed(error: string): Answer {
  return { output: '', held: null, error, loading: false };
}

/** The held output's id while this answer shows one. */
function heldId(answer: Answer): number | null {
  return answer.held?.outputId ?? null;
}

function Spinner() {
  return <span className="qn-spinner qn-query-spinner" aria-hidden="true" />;
}

function WarningIcon() {
  return (
    <svg width="16" height="16" viewBox="0 0 24 24" aria-hidden="true" className="qn-query-warning">
      <path d="M12 3 2 21h20L12 3z" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinejoin="round" />
      <path d="M12 10v5M12 17.5v.5" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" />
    </svg>
  );
}

function FilterIcon() {
  return (
    <svg width="48" height="48" viewBox="0 0 24 24" aria-hidden="true" className="qn-query-empty-icon">
      <path d="M3 5h18l-7 8v6l-4-2v-4L3 5z" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinejoin="round" />
    </svg>
  );
}

function ArrowIcon({ open }: { open: boolean }) {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true" className={open ? 'qn-query-arrow qn-open' : 'qn-query-arrow'}>
      <path d="M3 1.5 7 5 3 8.5" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

export function QueryPanel({ fontFamily, ctx = defaultContext, calls = queryCalls }: QueryPanelProps) {
  const { text } = useWorkspace(ctx.store);
  const [mode, setMode] = useState<QueryMode>('jq');
  const [expression, setExpression] = useState('.');
  const [quickFiltersOpen, setQuickFiltersOpen] = useState(true);
  const [syntaxHelpOpen, setSyntaxHelpOpen] = useState(false);
  const [jq, setJq] = useState<Answer>(NO_ANSWER);
  const [jsonpath, setJsonpath] = useState<Answer>(NO_ANSWER);
  const [ready, setReady] = useState(false);
  const [suggestions, setSuggestions] = useState<Suggestion[]>([]);
  const [builderFields, setBuilderFields] = useState<string[]>([]);

  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const latestJq = useRef(0);
  const latestJsonpath = useRef(0);
  const alive = useRef(true);
  // What an evaluation reads when it runs, not when it was scheduled.
  const current = useRef({ mode, expression });
  current.current = { mode, expression };

  const runJq = useCallback(
    (filter: string) => {
      const textArg = ctx.store.textArg();
      if (isBlank(textArg.text) || isBlank(filter)) {
        latestJq.current = 0;
        setJq(NO_ANSWER);
        return;
      }
      const id = nextRequestId();
      latestJq.current = id;
      setJq((old) => ({ ...old, error: null, loading: true }));
      calls
        .runJq(id, filter, textArg)
        .then((answer) => {
          if (!alive.current || answer.superseded || latestJq.current !== id) return;
          if (answer.error !== null && answer.error.startsWith(INIT_FAILURE)) {
            setJq(failed(answer.error));
            return;
          }
          setReady(true);
          if (answer.error !== null) setJq(failed(answer.error));
          else setJq(shown(answer.output ?? answer.result));
        })
        .catch((error: unknown) => {
          if (!alive.current || latestJq.current !== id) return;
          setJq(failed(errorMessage(error) || t('query.workerError')));
        });
    },
    [calls, ctx],
  );

  const runJsonpath = useCallback(
    (path: string) => {
      const textArg = ctx.store.textArg();
      const sequence = latestJsonpath.current + 1;
      latestJsonpath.current = sequence;
      if (isBlank(textArg.text) || isBlank(path)) {
        setJsonpath(NO_ANSWER);
        return;
      }
      setJsonpath((old) => ({ ...old, loading: true }));
      calls
        .jsonpath(path, textArg)
        .then((output) => {
          if (alive.current && latestJsonpath.current === sequence) setJsonpath(shown(output));
          else if (output !== null && typeof output === 'object') calls.releaseOutput(output.outputId);
        })
        .catch((error: unknown) => {
          if (alive.current && latestJsonpath.current === sequence) setJsonpath(failed(errorMessage(error) || t('query.invalidJsonPath')));
        });
    },
    [calls, ctx],
  );

  const evaluateNow = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    const { mode: m, expression: e } = current.current;
    if (m === 'jq') runJq(e);
    else runJsonpath(e);
  }, [runJq, runJsonpath]);

  const schedule = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(evaluateNow, EVALUATION_DELAY_MS);
  }, [evaluateNow]);

  // The worker is started on opening, so the engine's state is known before any filter
  // (and with no text at all); leaving the tab stops it.
  useEffect(() => {
    alive.current = true;
    calls
      .pingJq()
      .then((error) => {
        if (!alive.current) return;
        if (error !== null) setJq(failed(error));
        else setReady(true);
      })
      .catch((error: unknown) => {
        if (alive.current) setJq(failed(`${INIT_FAILURE}${errorMessage(error)}`));
      });
    return () => {
      alive.current = false;
      if (timer.current !== null) clearTimeout(timer.current);
      calls.closeJq();
    };
  }, [calls]);

  // Any change of the text, the expression or the mode restarts the quiet period.
  useEffect(() => {
    if (!isBlank(text) && !isBlank(expression)) schedule();
  }, [text, expression, mode, schedule]);

  // The engine's first readiness (and a mode change while ready) runs the filter at once.
  useEffect(() => {
    if (ready && current.current.mode === 'jq' && !isBlank(ctx.store.get().text) && !isBlank(current.current.expression)) evaluateNow();
  }, [ready, mode, ctx, evaluateNow]);

  // The quick filters follow the text and the mode, after the same quiet period.
  useEffect(() => {
    let live = true;
    const wait = setTimeout(() => {
      calls
        .suggestions(mode, ctx.store.textArg())
        .then((list) => {
          if (live) setSuggestions(list);
        })
        .catch(() => {
          if (live) setSuggestions([]);
        });
      if (mode === 'jsonpath')
        calls
          .builderFields(ctx.store.textArg())
          .then((fields) => {
            if (live) setBuilderFields(fields);
          })
          .catch(() => {
            if (live) setBuilderFields([]);
          });
    }, EVALUATION_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(wait);
    };
  }, [text, mode, calls, ctx]);

  const typeExpression = (value: string) => {
    setExpression(value);
    schedule();
  };

  const changeMode = (next: QueryMode) => {
    if (next === mode) return;
    setMode(next);
    setExpression(IDENTITY[next]);
    current.current = { mode: next, expression: IDENTITY[next] };
    schedule();
  };

  const reset = () => {
    setExpression(IDENTITY[mode]);
    current.current = { mode, expression: IDENTITY[mode] };
    schedule();
  };

  const build = (field: string, operator: BuilderOperator, value: string) => {
    calls
      .buildJsonpath(field, operator, value)
      .then((built) => {
        if (alive.current && current.current.mode === 'jsonpath') typeExpression(built);
      })
      .catch(() => {});
  };

  const closeSyntaxHelp = useCallback(() => setSyntaxHelpOpen(false), []);
  const openLink = (url: string) => {
    ctx.bridge.openLink(url).catch((error: unknown) => ctx.notify.error(`${t('query.linkFailed')}: ${errorMessage(error)}`));
  };

  // A held output is forgotten by the host once another answer replaces it.
  const jqHeld = heldId(jq);
  const jsonpathHeld = heldId(jsonpath);
  useEffect(() => (jqHeld === null ? undefined : () => calls.releaseOutput(jqHeld)), [jqHeld, calls]);
  useEffect(() => (jsonpathHeld === null ? undefined : () => calls.releaseOutput(jsonpathHeld)), [jsonpathHeld, calls]);

  const answer = mode === 'jq' ? jq : jsonpath;
  const textBlank = isBlank(text);
  const canApply = ready && !textBlank;
  // Split once per output, not on every keystroke in the field.
  const source = useMemo<LineSource | null>(() => {
    if (answer.held) return new HeldLines(answer.held, (from, count) => calls.lines(answer.held!.outputId, from, count));
    return answer.output === '' ? null : textLines(splitLines(answer.output));
  }, [answer.output, answer.held, calls]);
  useEffect(() => () => (source instanceof HeldLines ? source.close() : undefined), [source]);
  const lineCount = source?.lineCount ?? 0;

  const copy = () => {
    const held = answer.held;
    if (held === null) {
      ctx.clipboard.writeText(answer.output).catch(() => {});
      ctx.notify.success(t('query.copied'));
      return;
    }
    calls
      .copyOutput(held.outputId)
      .then(() => ctx.notify.success(t('query.copied')))
      .catch((error: unknown) => ctx.notify.error(errorMessage(error)));
  };

  let body;
  if (source !== null) body = <OutputLines source={source} fontFamily={fontFamily} />;
  else if (textBlank)
    body = (
      <div className="qn-query-empty" data-testid="query-empty">
        <FilterIcon />
        <p>
          {t('query.emptyBefore')} <strong>{t('query.emptyText')}</strong>
          {t('query.emptyAfter')}
          <br />
          {t('query.emptyThen')}
        </p>
      </div>
    );
  else if (ready) body = <div className="qn-query-hint">{t(mode === 'jq' ? 'query.typeJq' : 'query.typeJsonPath')}</div>;
  else
    body = (
      <div className="qn-query-hint">
        <Spinner />{t(mode === 'jq' ? 'query.initJq' : 'query.prepareJsonPath')}
      </div>
    );

  let status;
  if (answer.loading)
    status = (
      <>
        <Spinner />{t('query.processing')}
      </>
    );
  else if (!ready)
    status = (
      <>
        <Spinner />{t('query.loadingEngine')}
      </>
    );
  else if (lineCount > 0) status = `${lineCount}${t(lineCount === 1 ? 'query.line' : 'query.lines')}`;
  else if (answer.error !== null) status = t('query.error');
  else status = t('query.ready');

  return (
    <div className="qn-query-panel" data-testid="query-panel" data-mode={mode} data-ready={ready} style={{ fontFamily }}>
      <div className="qn-query-bar">
        <div className="qn-query-modes" role="radiogroup">
          {(['jq', 'jsonpath'] as const).map((m) => (
            <button
              key={m}
              type="button"
              role="radio"
              aria-checked={mode === m}
              className={mode === m ? 'qn-query-mode qn-active' : 'qn-query-mode'}
              data-testid={`query-mode-${m}`}
              onClick={() => changeMode(m)}
            >
              {t(m === 'jq' ? 'query.modeJq' : 'query.modeJsonPath')}
            </button>
          ))}
        </div>
        <div className="qn-query-field">
          <input
            className={answer.error !== null ? 'qn-query-input qn-invalid' : 'qn-query-input'}
            data-testid="query-input"
            value={expression}
            placeholder={t(mode === 'jq' ? 'query.jqPlaceholder' : 'query.jsonpathPlaceholder')}
            spellCheck={false}
            autoComplete="off"
            autoCorrect="off"
            autoCapitalize="off"
            style={{ fontFamily }}
            onChange={(event) => typeExpression(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && canApply) {
                event.preventDefault();
                evaluateNow();
              }
            }}
          />
          {answer.loading && <Spinner />}
        </div>
        <button type="button" className="qn-query-button qn-primary" data-testid="query-apply" title={t('query.applyTip')} disabled={!canApply} onClick={evaluateNow}>
          {t('query.apply')}
        </button>
        <button type="button" className="qn-query-button" data-testid="query-reset" title={t('query.resetTip')} onClick={reset}>
          {t('query.reset')}
        </button>
      </div>
      <div className="qn-query-row">
        <button
          type="button"
          className="qn-query-toggle"
          data-testid="query-quick-toggle"
          aria-expanded={quickFiltersOpen}
          onClick={() => setQuickFiltersOpen((open) => !open)}
        >
          <ArrowIcon open={quickFiltersOpen} /> {t('query.quickFilters')}
        </button>
        {source !== null && (
          <button type="button" className="qn-query-button" data-testid="query-copy" title={t('query.copyTip')} onClick={copy}>
            {t('query.copy')}
          </button>
        )}
        <button
          type="button"
          className="qn-query-toggle qn-query-help"
          data-testid="query-syntax-toggle"
          aria-expanded={syntaxHelpOpen}
          onClick={() => setSyntaxHelpOpen((open) => !open)}
        >
          {t('query.syntaxHelp')}
        </button>
      </div>
      {quickFiltersOpen && (
        <div className="qn-query-chips" data-testid="query-chips">
          {suggestions.map((s) => (
            <button
              key={s.value}
              type="button"
              className={s.value === expression ? 'qn-query-chip qn-active' : 'qn-query-chip'}
              data-testid="query-chip"
              data-value={s.value}
              title={s.tip}
              onClick={() => typeExpression(s.value)}
            >
              {s.label}
            </button>
          ))}
        </div>
      )}
      {quickFiltersOpen && mode === 'jsonpath' && builderFields.length > 0 && <QueryBuilder fields={builderFields} onBuild={build} />}
      {answer.error !== null && (
        <div className="qn-query-error" data-testid="query-error" role="alert">
          <WarningIcon />
          <pre>{answer.error}</pre>
        </div>
      )}
      <div className="qn-query-body">{body}</div>
      {syntaxHelpOpen && <SyntaxReference mode={mode} onClose={closeSyntaxHelp} onOpenLink={openLink} />}
      <div className="qn-query-status" data-testid="query-status">
        <span data-testid="query-status-left">{status}</span>
        <span>{t(mode === 'jq' ? 'query.jqEngine' : 'query.jsonpathEngine')}</span>
      </div>
    </div>
  );
}
