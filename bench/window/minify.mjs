// Minify of the big document (replaces the text: runs after the reading steps).
export default async function minify(b) {
  const { h } = b;
  await b.click('tab-text');
  const before = await h.driver.executeScript('return window.__quillon.workspace.get().textVersion');
  const r = await b.measured(
    () => b.click('action-minify'),
    `return window.__quillon.workspace.get().textVersion !== ${JSON.stringify(before)}`,
  );
  b.log(`Minify: ${r.ms} ms; longest page stall ${r.gap} ms (aim <= 100)`);
}
