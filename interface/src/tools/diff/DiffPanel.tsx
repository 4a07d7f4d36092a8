// The list of differences under the two panes, drawn a page at a time (a comparison of
// two big documents can find a hundred thousand differences).
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import type { RangePages } from '../rangePages';
import { ResizablePanel } from '../ResizablePanel';
import type { DiffEntry } from './diffCalls';
import { entryPath, shownValue } from './diffText';

export const ROW_HEIGHT = 52;

function copyWhole(whole: string) {
  navigator.clipboard.writeText(whole).then(
    () => notify.info(t('diff.valueCopied')),
    () => notify.error(t('diff.copyFailed')),
  );
}

/** A value as compact JSON; a clamped one copies its whole text when clicked. */
function Value({ value, className }: { value: unknown; className?: string }) {
  const shown = shownValue(value);
  if (!shown.clamped) return <code className={className}>{shown.text}</code>;
  return (
    <button type="button" className={`qn-diff-clamped ${className ?? ''}`} title={t('diff.copyValue')} data-testid="diff-clamped" onClick={() => copyWhole(shown.whole)}>
      <code>{shown.text}</code>
    </button>
  );
}

function EntryRow({ entry, top }: { entry: DiffEntry; top: number }) {
  return (
    <div className={`qn-diff-entry ${entry.type}`} style={{ top }} data-testid="diff-entry">
      <div className="qn-diff-path">{entryPath(entry, t('diff.root'))}</div>
      <div className="qn-diff-line">
        {entry.type === 'added' && (
          <>
            {t('diff.added')} <Value value={entry.value} />
          </>
        )}
        {entry.type === 'removed' && (
          <>
            {t('diff.removed')} <Value value={entry.value} />
          </>
        )}
        {entry.type === 'modified' && (
          <>
            {t('diff.changedFrom')} <Value value={entry.left} className="qn-diff-old" /> {t('diff.to')}{' '}
            <Value value={entry.right} className="qn-diff-new" />
          </>
        )}
      </div>
    </div>
  );
}

export function DiffPanel({ pages, fontFamily }: { pages: RangePages<DiffEntry>; fontFamily: string }) {
  return (
    <ResizablePanel
      title={t('diff.differencesTitle')}
      pages={pages}
      rowHeight={ROW_HEIGHT}
      testId="diff"
      fontFamily={fontFamily}
      pendingClass="qn-diff-entry"
      row={(entry, top) => <EntryRow entry={entry} top={top} />}
    />
  );
}
