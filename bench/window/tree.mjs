// The tree view of the big document: parse, first rows, Expand all, scrolling, search.
export default async function tree(b) {
  const { h, By } = b;
  const viewerStart = Date.now() + 200;
  const viewer = await b.measured(
    () => b.click('tab-tree'),
    `const s = document.querySelector('[data-testid=parse-status]');
     return !!s && !window.__quillon.workspace.get().parsing && window.__quillon.workspace.get().lastParseDurationMs !== null`,
  );
  b.log(`viewer click to parse status line: ${viewer.ms} ms; longest page stall ${viewer.gap} ms (aim <= 100)`);
  await b.until(`return document.querySelectorAll('[data-testid=tree-row]').length > 0`);
  const rows = Date.now() - viewerStart;
  const parseInPage = await h.driver.executeScript(
    `const text = window.__quillon.workspace.get().text;
     const t = performance.now(); JSON.parse(text); return Math.round(performance.now() - t);`);
  b.log(`viewer click to first tree rows: ${rows} ms; JSON.parse of the same text in the page: ${parseInPage} ms; ratio ${(rows / parseInPage).toFixed(2)} (aim <= 3)`);

  const rowCount = () => h.driver.executeScript(
    "return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount)");
  const rowsBefore = await rowCount();
  const expand = await b.measured(
    () => b.click('tree-expand-all'),
    `return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount) > ${rowsBefore}`,
  );
  b.log(`Expand all: ${expand.ms} ms to ${await rowCount()} rows; longest page stall ${expand.gap} ms (aim <= 100)`);
  const scroll = await b.measured(
    () => h.driver.executeScript(`const list = document.querySelector('[data-testid=tree-rows]');
      let n = 0; const step = () => { list.scrollTop += 5000; if (++n < 60) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    'return window.__scrolled === true',
  );
  b.log(`scrolling 60 frames of 5,000 px: ${scroll.ms} ms; longest page stall ${scroll.gap} ms (aim <= 100)`);
  await b.click('tree-collapse-all');
  await h.driver.actions().keyDown('\uE009').sendKeys('f').keyUp('\uE009').perform();
  await b.until("return !!document.querySelector('[data-testid=tree-search-input]')");
  const search = await b.measured(
    async () => (await h.driver.findElement(By.css('[data-testid="tree-search-input"]'))).sendKeys('aym0566x'),
    "return document.querySelector('[data-testid=tree-search-status]').textContent === 'Viewing filtered results'",
  );
  b.log(`search over the whole document: ${search.ms} ms to the first filtered rows; longest page stall ${search.gap} ms (aim <= 100)`);
  await b.click('tree-search-close');
}
