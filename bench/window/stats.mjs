// The stats view of the big document.
export default async function stats(b) {
  const r = await b.measured(
    () => b.click('tab-stats'),
    "const v = document.querySelector('[data-testid=stats-view]'); return !!v && v.dataset.statsStatus === 'shown'",
  );
  b.log(`Stats tab to the figures: ${r.ms} ms; longest page stall ${r.gap} ms (aim <= 500 ms)`);
}
