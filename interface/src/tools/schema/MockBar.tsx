// The Mock Data tab's settings: profile, rows and seed, and the Generate button, which
// shows "Generating..." with a spinner while a run is going on.
import { t } from '../../shell/LocaleService';
import { MAX_ROWS, MIN_ROWS, rowsFromInput, seedFromInput } from './schemaText';

export interface MockFields {
  profile: string;
  /** What the Rows and Seed fields show, as typed. */
  rows: string;
  seed: string;
}

export const INITIAL_MOCK_FIELDS: MockFields = { profile: 'users', rows: '10', seed: '42' };

export function mockRequest(fields: MockFields): { profile: string; count: number; seed: number } {
  return { profile: fields.profile, count: rowsFromInput(fields.rows), seed: seedFromInput(fields.seed) };
}

export interface MockBarProps {
  fields: MockFields;
  onFields(fields: MockFields): void;
  disabled: boolean;
  generating: boolean;
  onGenerate(): void;
}

export function MockBar({ fields, onFields, disabled, generating, onGenerate }: MockBarProps) {
  const set = (change: Partial<MockFields>) => onFields({ ...fields, ...change });
  return (
    <div className="qn-schema-intro qn-schema-mock-bar">
      <div>
        <h2 className="qn-schema-intro-title">{t('schema.mockTitle')}</h2>
        <p className="qn-schema-intro-text">{t('schema.mockHint')}</p>
      </div>
      <div className="qn-schema-mock-fields">
        <label className="qn-schema-field">
          {t('schema.profile')}
          <input
            className="qn-tool-input"
            value={fields.profile}
            placeholder={t('schema.profilePlaceholder')}
            title={t('schema.profileTip')}
            spellCheck={false}
            data-testid="schema-mock-profile"
            onChange={(event) => set({ profile: event.target.value })}
          />
        </label>
        <label className="qn-schema-field">
          {t('schema.rows')}
          <input
            className="qn-tool-input qn-schema-number"
            type="number"
            min={MIN_ROWS}
            max={MAX_ROWS}
            step={1}
            value={fields.rows}
            title={t('schema.rows')}
            data-testid="schema-mock-rows"
            onChange={(event) => set({ rows: event.target.value })}
            // What the field holds is what a run uses: 0 shows as 1, 250 as 100.
            onBlur={() => set({ rows: String(rowsFromInput(fields.rows)) })}
          />
        </label>
        <input
          className="qn-tool-input qn-schema-number"
          type="number"
          value={fields.seed}
          title={t('schema.seedTip')}
          aria-label={t('schema.seedTip')}
          data-testid="schema-mock-seed"
          onChange={(event) => set({ seed: event.target.value })}
        />
        <button
          type="button"
          className="qn-tool-action primary"
          disabled={disabled || generating}
          aria-busy={generating}
          data-testid="schema-mock-generate"
          onClick={onGenerate}
        >
          {generating && <span className="qn-spinner" aria-hidden="true" />}
          {t(generating ? 'schema.generating' : 'schema.generate')}
        </button>
      </div>
    </div>
  );
}
