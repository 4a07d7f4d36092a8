// One text pane of the schema tools: its title, the red marker while the text does not
// parse, Import and Format where the tab offers them, and the editor.
import { useRef } from 'react';
import type { HostTextMirror } from '../../bridge/hostTextMirror';
import { CodeEditorPane } from '../../editor/CodeEditorPane';
import { t } from '../../shell/LocaleService';
import { IMPORT_ACCEPT } from '../../workspace/documentFiles';
import { ImportIcon } from '../../workspace/toolbarIcons';
import type { Pane } from './schemaCalls';

export const SCHEMA_ACCEPT = '.json,application/json';
const FONT_SIZE = 12;

export interface SchemaPaneProps {
  /** Names the pane in the page: schema-<id>-… */
  id: string;
  title: string;
  /** Which of the two texts the pane edits; none for the generated rows. */
  pane?: Pane;
  value: string;
  invalid?: boolean;
  placeholder?: string;
  fontFamily: string;
  onChange?(text: string): void;
  onImport?(file: File): void;
  onFormat?(): void;
  formatting?: boolean;
  mirror?: HostTextMirror;
}

export function SchemaPane(props: SchemaPaneProps) {
  const { id, title, pane, value, invalid = false, fontFamily, onImport, onFormat } = props;
  const input = useRef<HTMLInputElement>(null);
  const schema = pane === 'schema';
  return (
    <section className="qn-diff-pane qn-schema-pane" data-testid={`schema-${id}`}>
      <header className="qn-diff-pane-header">
        <span className="qn-diff-pane-title">{title}</span>
        {invalid && (
          <span className="qn-diff-invalid" data-testid={`schema-${id}-invalid`}>
            {t(schema ? 'schema.invalidSchema' : 'schema.invalidJson')}
          </span>
        )}
        <span className="qn-schema-pane-actions">
          {onImport && (
            <>
              <button
                type="button"
                className="qn-tool-action qn-schema-pane-button"
                title={t(schema ? 'schema.importSchemaTip' : 'schema.importJsonTip')}
                data-testid={`schema-${id}-import`}
                onClick={() => input.current?.click()}
              >
                <ImportIcon />
                {t('schema.import')}
              </button>
              <input
                ref={input}
                type="file"
                hidden
                accept={schema ? SCHEMA_ACCEPT : IMPORT_ACCEPT}
                data-testid={`schema-${id}-import-input`}
                onChange={(event) => {
                  const file = event.target.files?.[0];
                  event.target.value = '';
                  if (file) onImport(file);
                }}
              />
            </>
          )}
          {onFormat && (
            <button
              type="button"
              className="qn-tool-action qn-schema-pane-button"
              title={t(schema ? 'schema.formatSchemaTip' : 'schema.formatJsonTip')}
              disabled={invalid || props.formatting}
              data-testid={`schema-${id}-format`}
              onClick={onFormat}
            >
              {t('schema.format')}
            </button>
          )}
        </span>
      </header>
      <CodeEditorPane
        value={value}
        onChange={props.onChange}
        fontFamily={fontFamily}
        fontSize={FONT_SIZE}
        placeholder={props.placeholder}
        language="json"
        readOnly={!props.onChange}
        mirror={props.mirror}
        testId={`schema-${id}-editor`}
      />
    </section>
  );
}
