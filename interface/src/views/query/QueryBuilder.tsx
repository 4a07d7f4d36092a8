// The JSONPath builder: a field of the first record, a condition and a value make an
// expression that goes into the field as if typed.
import { useState } from 'react';
import { t } from '../../shell/LocaleService';
import type { BuilderOperator } from './queryCalls';

const OPERATORS: BuilderOperator[] = ['exists', 'eq', 'gt', 'contains'];

export interface QueryBuilderProps {
  fields: string[];
  onBuild: (field: string, operator: BuilderOperator, value: string) => void;
}

export function QueryBuilder({ fields, onBuild }: QueryBuilderProps) {
  const [field, setField] = useState('');
  const [operator, setOperator] = useState<BuilderOperator>('exists');
  const [value, setValue] = useState('');
  return (
    <div className="qn-query-builder" data-testid="query-builder">
      <span className="qn-query-builder-label">{t('query.builder')}</span>
      <select value={field} data-testid="query-builder-field" onChange={(event) => setField(event.target.value)}>
        <option value="">{t('query.builderField')}</option>
        {fields.map((name) => (
          <option key={name} value={name}>
            {name}
          </option>
        ))}
      </select>
      <select value={operator} data-testid="query-builder-operator" onChange={(event) => setOperator(event.target.value as BuilderOperator)}>
        {OPERATORS.map((op) => (
          <option key={op} value={op}>
            {t(`query.operators.${op}`)}
          </option>
        ))}
      </select>
      <input
        value={value}
        data-testid="query-builder-value"
        placeholder={t('query.builderValue')}
        spellCheck={false}
        autoComplete="off"
        onChange={(event) => setValue(event.target.value)}
      />
      <button type="button" className="qn-query-button" data-testid="query-build" onClick={() => field !== '' && onBuild(field, operator, value)}>
        {t('query.build')}
      </button>
    </div>
  );
}
