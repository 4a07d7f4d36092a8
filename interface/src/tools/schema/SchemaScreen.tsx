// The schema tools: a data text and a schema text shared by four tabs (validate the
// data against the schema, generate a schema from the data, load a ready-made schema,
// generate mock rows from the schema). Each text is held by the host under a version,
// so a check names the texts instead of sending them; typing waits for a pause, and
// only the answer to the newest check is shown. Nothing is kept once the screen is left
// but the "Check formats" choice.
import { useEffect, useRef, useState } from 'react';
import { HostTextMirror } from '../../bridge/hostTextMirror';
import { useEditorPreferences } from '../../editor/EditorPreferences';
import { readFileText } from '../../shell/fileText';
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import { ScreenFrame } from '../../shell/ScreenFrame';
import { fill } from '../../views/table/format';
import { failureMessage } from '../../workspace/documentCalls';
import { IMPORT_LIMIT_BYTES, importTooLargeMessage } from '../../workspace/documentFiles';
import { importSide, type FileNotices } from '../diff/diffFiles';
import { SideVersions, type Side } from '../diff/sideVersions';
import { ErrorsPanel } from './ErrorsPanel';
import { LibraryTab } from './LibraryTab';
import { INITIAL_MOCK_FIELDS, MockBar, mockRequest, type MockFields } from './MockBar';
import { RangePages } from '../rangePages';
import { errorTotal, schemaCalls as defaultCalls, type Pane, type SchemaCalls, type SchemaCheck, type ValidationError } from './schemaCalls';
import { SchemaPane } from './SchemaPane';
import {
  errorCountKey,
  MOCK_SCHEMA_PLACEHOLDER,
  readCheckFormats,
  SAMPLE_SCHEMA,
  storeCheckFormats,
  TABS,
  type SchemaTab,
} from './schemaText';
import '../tools.css';
import '../diff/diff.css';
import './schema.css';

export const CHECK_DELAY_MS = 300;

/** The host's copies of the two texts are kept under the diff's two slots. */
const SLOT: Record<Pane, Side> = { data: 'left', schema: 'right' };

const NOTICES: FileNotices = {
  success: (message) => notify.success(message),
  info: (message) => notify.info(message),
  error: (message) => notify.error(message),
};

const TAB_KEYS: Record<SchemaTab, string> = {
  validate: 'schema.tabValidate',
  generate: 'schema.tabGenerate',
  library: 'schema.tabLibrary',
  mock: 'schema.tabMock',
};

/** Two empty texts both parse (as {}); there is nothing to validate yet. */
const EMPTY_CHECK: SchemaCheck = { dataValid: true, schemaValid: true, result: null };

function errorText(error: unknown, fallbackKey: string): string {
  return failureMessage(error) || t(fallbackKey);
}

export function SchemaScreen({ calls = defaultCalls }: { calls?: SchemaCalls }) {
  const prefs = useEditorPreferences();
  const [tab, setTab] = useState<SchemaTab>('validate');
  const [texts, setTexts] = useState<Record<Pane, string>>({ data: '', schema: '' });
  const [check, setCheck] = useState<SchemaCheck>(EMPTY_CHECK);
  const [errorPages, setErrorPages] = useState<RangePages<ValidationError>>(() => new RangePages<ValidationError>(0, [], () => Promise.resolve([]), () => {}));
  const [, pageArrived] = useState(0);
  const [checkFormats, setCheckFormats] = useState(readCheckFormats);
  const [formatting, setFormatting] = useState<Pane | null>(null);
  const [generating, setGenerating] = useState(false);
  const [rows, setRows] = useState('');
  const [mockFields, setMockFields] = useState<MockFields>(INITIAL_MOCK_FIELDS);
  const [versions] = useState(() => new SideVersions(calls));
  const [mirrors] = useState(() => ({
    data: new HostTextMirror(calls, versions.holder(SLOT.data)),
    schema: new HostTextMirror(calls, versions.holder(SLOT.schema)),
  }));
  const latestCheck = useRef(0);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      versions.dispose();
    };
  }, [versions]);

  // Whether each text parses (for the markers and the buttons) and, on the Validate
  // tab, the validation: once typing pauses. The core call is not abandoned when a newer
  // edit comes (its held texts must still be taken or released), but only the newest
  // answer is shown.
  useEffect(() => {
    const validate = tab === 'validate';
    const formats = checkFormats;
    // As on the diff screen: an edit still being replayed on the host's copy hands the text
    // its version back in a moment, and waiting for it spares sending the whole text again.
    let cancelled = false;
    const timer = setTimeout(async () => {
      await Promise.all([mirrors.data.idle(), mirrors.schema.idle()]);
      if (cancelled) return;
      const ticket = ++latestCheck.current;
      const shown = { left: texts.data, right: texts.schema };
      calls
        .check(versions.named(SLOT.data, texts.data), versions.named(SLOT.schema, texts.schema), { validate, formats })
        .then(
          (reply) => {
            versions.answered(shown, { left: reply.data, right: reply.schema });
            // The screen has gone: what the answer left held goes too.
            if (!alive.current) versions.dispose();
            else if (ticket === latestCheck.current) {
              setCheck(reply.answer);
              const result = reply.answer.result;
              if (result && !result.valid) {
                const more = (from: number, count: number) => calls.errors(reply.data, reply.schema, formats, from, count);
                setErrorPages(new RangePages(errorTotal(result), result.errors, more, () => pageArrived((n) => n + 1)));
              }
            }
          },
          (error: unknown) => {
            if (alive.current && ticket === latestCheck.current) notify.error(errorText(error, 'schema.failed'));
          },
        );
    }, CHECK_DELAY_MS);
    return () => {
      cancelled = true;
      clearTimeout(timer);
    };
  }, [texts, tab, checkFormats, calls, versions, mirrors]);

  const edit = (pane: Pane, text: string) => {
    versions.setText(SLOT[pane], text);
    setTexts((was) => (was[pane] === text ? was : { ...was, [pane]: text }));
  };

  const named = (pane: Pane) => versions.named(SLOT[pane], texts[pane]);

  const format = async (pane: Pane) => {
    setFormatting(pane);
    try {
      edit(pane, await calls.format(pane, named(pane)));
    } catch (error) {
      notify.error(errorText(error, 'schema.failed'));
    } finally {
      if (alive.current) setFormatting(null);
    }
  };

  const importData = async (file: File) => {
    const imported = await importSide(calls, file, NOTICES);
    if (imported === null) return;
    if (!alive.current) {
      if (imported.version) calls.release(imported.version);
      return;
    }
    edit('data', imported.text);
    if (imported.version) versions.holder(SLOT.data).adoptVersion(imported.text, imported.version);
  };

  const importSchema = async (file: File) => {
    if (file.size > IMPORT_LIMIT_BYTES) {
      notify.error(importTooLargeMessage(file.size));
      return;
    }
    try {
      const text = await readFileText(file);
      if (!alive.current) return;
      edit('schema', text);
      notify.success(t('schema.schemaImported'));
    } catch (error) {
      notify.error(errorText(error, 'workspace.openFailed'));
    }
  };

  const generateSchema = async () => {
    try {
      const schema = await calls.generate(named('data'));
      if (!alive.current) return;
      edit('schema', schema);
      notify.success(t('schema.generated'));
    } catch (error) {
      notify.error(errorText(error, 'schema.generateFailed'));
    }
  };

  const generateRows = async () => {
    setGenerating(true);
    try {
      const generated = await calls.mock(named('schema'), mockRequest(mockFields));
      if (!alive.current) return;
      setRows(generated);
      notify.success(t('schema.mockGenerated'));
    } catch (error) {
      notify.error(errorText(error, 'schema.failed'));
    } finally {
      if (alive.current) setGenerating(false);
    }
  };

  const toggleFormats = () => {
    setCheckFormats((was) => {
      storeCheckFormats(!was);
      return !was;
    });
  };

  const dataPane = (placeholder?: string) => (
    <SchemaPane
      id="data"
      pane="data"
      title={t('schema.jsonData')}
      value={texts.data}
      invalid={!check.dataValid}
      placeholder={placeholder}
      fontFamily={prefs.fontFamily}
      onChange={(text) => edit('data', text)}
      onImport={(file) => void importData(file)}
      onFormat={() => void format('data')}
      formatting={formatting !== null}
      mirror={mirrors.data}
    />
  );

  const schemaPane = (id: string, title: string, placeholder: string, importable: boolean) => (
    <SchemaPane
      id={id}
      pane="schema"
      title={title}
      value={texts.schema}
      invalid={!check.schemaValid}
      placeholder={placeholder}
      fontFamily={prefs.fontFamily}
      onChange={(text) => edit('schema', text)}
      onImport={importable ? (file) => void importSchema(file) : undefined}
      onFormat={() => void format('schema')}
      formatting={formatting !== null}
      mirror={mirrors.schema}
    />
  );

  const result = check.result;
  return (
    <ScreenFrame name="json-schema">
      <div className="qn-tool-screen qn-schema" data-testid="schema-screen">
        <div className="qn-schema-tabs" role="tablist">
          {TABS.map((id) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={tab === id}
              className={`qn-schema-tab${tab === id ? ' current' : ''}`}
              data-testid={`schema-tab-${id}`}
              onClick={() => setTab(id)}
            >
              {t(TAB_KEYS[id])}
            </button>
          ))}
        </div>

        {tab === 'validate' && (
          <>
            <div className="qn-schema-status" data-testid="schema-status">
              <span className="qn-schema-status-title">{t('schema.statusTitle')}</span>
              {result?.valid === true && (
                <span className="qn-schema-valid" data-testid="schema-status-text">
                  {t('schema.validJson')}
                </span>
              )}
              {result?.valid === false && (
                <span className="qn-schema-invalid" data-testid="schema-status-text">
                  {fill(t(errorCountKey(errorTotal(result))), { count: errorTotal(result) })}
                </span>
              )}
              <span className="qn-schema-status-end">
                {result === null && (
                  <span className="qn-schema-status-hint" data-testid="schema-status-hint">
                    {t('schema.noResult')}
                  </span>
                )}
                <label className="qn-schema-switch" title={t('schema.checkFormatsTip')}>
                  <input type="checkbox" role="switch" checked={checkFormats} data-testid="schema-check-formats" onChange={toggleFormats} />
                  {t('schema.checkFormats')}
                </label>
              </span>
            </div>
            <div className="qn-diff-panes">
              {dataPane()}
              {schemaPane('schema', t('schema.jsonSchema'), SAMPLE_SCHEMA, true)}
            </div>
            {result?.valid === false && <ErrorsPanel pages={errorPages} />}
            {result?.valid === true && (
              <div className="qn-schema-banner" data-testid="schema-valid-banner">
                {t('schema.validBanner')}
              </div>
            )}
          </>
        )}

        {tab === 'generate' && (
          <>
            <div className="qn-schema-intro">
              <div>
                <h2 className="qn-schema-intro-title">{t('schema.generateTitle')}</h2>
                <p className="qn-schema-intro-text">{t('schema.generateHint')}</p>
              </div>
              <button
                type="button"
                className="qn-tool-action primary"
                disabled={!check.dataValid}
                data-testid="schema-generate"
                onClick={() => void generateSchema()}
              >
                {t('schema.tabGenerate')}
              </button>
            </div>
            <div className="qn-diff-panes">
              {dataPane(t('schema.dataPlaceholder'))}
              <SchemaPane
                id="generated"
                pane="schema"
                title={t('schema.generatedSchema')}
                value={texts.schema}
                invalid={!check.schemaValid}
                placeholder={t('schema.generatedPlaceholder')}
                fontFamily={prefs.fontFamily}
                onChange={(text) => edit('schema', text)}
                onFormat={() => void format('schema')}
                formatting={formatting !== null}
                mirror={mirrors.schema}
              />
            </div>
          </>
        )}

        {tab === 'library' && <LibraryTab calls={calls} onLoad={(schema) => edit('schema', schema)} />}

        {tab === 'mock' && (
          <>
            <MockBar
              fields={mockFields}
              onFields={setMockFields}
              disabled={!check.schemaValid}
              generating={generating}
              onGenerate={() => void generateRows()}
            />
            <div className="qn-diff-panes">
              {schemaPane('mock-schema', t('schema.schemaInput'), MOCK_SCHEMA_PLACEHOLDER, true)}
              <SchemaPane
                id="rows"
                title={t('schema.mockOutput')}
                value={rows}
                placeholder={t('schema.mockPlaceholder')}
                fontFamily={prefs.fontFamily}
              />
            </div>
          </>
        )}
      </div>
    </ScreenFrame>
  );
}
