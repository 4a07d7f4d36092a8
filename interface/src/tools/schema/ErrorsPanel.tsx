// The validation errors under the Validate tab's panes, drawn a page at a time (a big
// document can break a schema in a hundred thousand places).
import { t } from '../../shell/LocaleService';
import type { RangePages } from '../rangePages';
import { ResizablePanel } from '../ResizablePanel';
import type { ValidationError } from './schemaCalls';
import { shownMessage } from './schemaText';

export const ERROR_ROW_HEIGHT = 56;

function ErrorRow({ error, top }: { error: ValidationError; top: number }) {
  const message = shownMessage(error.message);
  return (
    <div className="qn-schema-error" style={{ top }} data-testid="schema-error" title={message === error.message ? undefined : error.message}>
      <div className="qn-schema-error-path">{error.path}</div>
      <div className="qn-schema-error-message">{message}</div>
    </div>
  );
}

export function ErrorsPanel({ pages }: { pages: RangePages<ValidationError> }) {
  return (
    <ResizablePanel
      title={t('schema.errorsTitle')}
      pages={pages}
      rowHeight={ERROR_ROW_HEIGHT}
      testId="schema-errors"
      pendingClass="qn-schema-error"
      row={(error, top) => <ErrorRow error={error} top={top} />}
    />
  );
}
