// The list of differences under the two panes, drawn a page at a time (a comparison of
// two big documents can find a hundred thousand differences).
import { t } from '../../shell/LocaleService';
import { notify } from '../../shell/notify';
import type { RangePages } from '../rangePages';
import { ResizablePanel } from '../ResizablePanel';
import type { DiffEntry, ValueKey } from './diffCalls';
import { entryPath, shownValue, type WholeValue } from './diffText';

export const ROW_HEIGHT = 52;

function copyWhole(whole: string | Promise<string>) {
  Promise.resolve(whole)
    .then((text) => navigator.clipboard.writeText(text))
    .then(
      () => notify.info(t('diff.valueCopied')),
      () => notify.error(t('diff.copyFailed')),
    );
}

/** A value as compact JSON; a clamped one copies its whole text when clicked. */
function Value({ entry, field, whole, className }: { entry: DiffEntry; field: ValueKey; whole: WholeValue; className?: string }) {
  const shown = shownValue(entry[field], entry[`${field}Text`]);
  if (!shown.clamped) return <code className={className}>{shown.text}</code>;
  const copy = () => copyWhole(shown.whole ?? whole(entry, field));
  return (
    <button type="button" className={`qn-diff-clamped ${className ?? ''}`} title={t('diff.copyValue')} data-testid="diff-clamped" onClick={copy}>
      <code>{shown.text}</code>
    </button>
  );
}

function EntryRow({ entry, top, whole }: { entry: DiffEntry; top: number; whole: WholeValue }) {
  return (
    <div className={`qn-diff-entry ${entry.type}`} style={{ top }} data-testid="diff-entry">
      <div className="qn-diff-path">{entryPath(entry, t('diff.root'))}</div>
      <div className="qn-diff-line">
        {entry.type === 'added' && (
          <>
            {t('diff.added')} <Value entry={entry} field="value" whole={whole} />
          </>
        )}
        {entry.type === 'removed' && (
          <>
            {t('diff.removed')} <Value entry={entry} field="value" whole={whole} />
          </>
        )}
        {entry.type === 'modified' && (
          <>
            {t('diff.changedFrom')} <Value entry={entry} field="left" whole={whole} className="qn-diff-old" /> {t('diff.to')}{' '}
            <Value entry={entry} field="right" whole={whole} className="qn-diff-new" />
          </>
        )}
      </div>
    </div>
  );
}

export function DiffPanel({ pages, whole, fontFamily }: { pages: RangePages<DiffEntry>; whole: WholeValue; fontFamily: string }) {
  return (
    <ResizablePanel
      title={t('diff.differencesTitle')}
      pages={pages}
      rowHeight={ROW_HEIGHT}
      testId="diff"
      fontFamily={fontFamily}
      pendingClass="qn-diff-entry"
      row={(entry, top) => <EntryRow entry={entry} top={top} whole={whole} />}
    />
  );
}
