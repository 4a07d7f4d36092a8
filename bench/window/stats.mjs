// The stats view of the big document. After a view tab the text is unchanged, so the
// tab change shows the Document already parsed; the step says whether it did.
import { traced } from './trace.mjs';

export default async function stats(b) {
  const before = await b.h.driver.executeScript("return document.querySelector('[data-testid=view-area]')?.dataset.documentId ?? ''");
  const r = await traced(b, 'the Stats tab', () => b.measured(
    () => b.click('tab-stats'),
    "const v = document.querySelector('[data-testid=stats-view]'); return !!v && v.dataset.statsStatus === 'shown'",
  ));
  const after = await b.h.driver.executeScript("return document.querySelector('[data-testid=stats-view]').dataset.documentId");
  const reuse = before === '' ? 'no Document before' : before === after ? 'the Document shown before, not parsed again' : 'parsed again';
  b.log(`Stats tab to the figures: ${r.ms} ms; longest page stall ${r.gap} ms (aim <= 500 ms); ${reuse}`);
}
