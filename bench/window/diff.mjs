// The structural diff screen: two documents of records (half the bench size each, so
// two 50 MB documents by default) imported into the two sides; the right one differs
// from the left in one record of five. Measured: importing the right side to the
// summary and the first differences drawn, and the list scrolled end to end (pages of
// differences fetched as they come into view); then the left side's opening bracket deleted
// (to its "Invalid JSON" mark) and typed again (to the differences drawn again), where
// the sides are named by their held versions and only the edit travels; and the right
// side's Export as TXT through the save dialog, which the host writes from its held copy.
// Returns to the workspace afterwards.
import { statSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chooseInDialog } from '../../tests/e2e/workspace_support.mjs';
import { printTimings, startTimings } from './page_timings.mjs';

const sideBytes = (Number(process.env.QUILLON_BENCH_MB ?? 100) / 2) * 1_000_000;
// One record is about 100 bytes as JSON.
const RECORDS = Math.max(1000, Math.round(sideBytes / 100));
const CHANGED = Math.floor(RECORDS / 5);

// Hands a file to a side's chooser the way the page's file field does.
// The File is made beforehand (see makeFile): a chooser hands over a file on disk, and
// encoding the page's 53 MB string into one is not the screen's work.
const makeFile = (name, global) => `window.__file_${global} = new File([window.${global}], '${name}')`;
const choose = (side, name, global) => `const input = document.querySelector('[data-testid="diff-import-${side}-input"]');
  const start = performance.now();
  const files = new DataTransfer();
  files.items.add(window.__file_${global});
  input.files = files.files;
  performance.measure('bench: file handed to the chooser', { start, end: performance.now() });
  input.dispatchEvent(new Event('change', { bubbles: true }));`;

// Made in the page before the clock starts: making them is not the screen's work.
const makeSides = `
  const left = [], right = [];
  for (let i = 0; i < ${RECORDS}; i++) {
    const row = { id: i, name: 'user ' + i, email: 'user' + i + '@example.org', age: i % 90, note: 'x'.repeat(20) };
    left.push(row);
    right.push(i % 5 === 4 ? { ...row, age: row.age + 1 } : row);
  }
  window.__diffLeft = JSON.stringify(left);
  window.__diffRight = JSON.stringify(right);
  return window.__diffLeft.length;`;

const summaryIs = (count) => `const s = document.querySelector('[data-testid=diff-summary-text]');
  return !!s && s.textContent === ${JSON.stringify(`${count} ${count === 1 ? 'difference' : 'differences'} found`)}
    && document.querySelectorAll('[data-testid=diff-entry]').length > 0`;

const CTRL = '\uE009';
const HOME = '\uE011';
const DELETE = '\uE017';

export default async function diff(b) {
  const { h } = b;
  // The launch file may still be arriving in pieces: the screen is measured on its own.
  await b.until("return !document.querySelector('[data-testid=code-editor-arriving]')");
  await h.driver.executeScript("location.hash = '#/json-diff'");
  await b.until("return !!document.querySelector('[data-testid=diff-screen] [data-testid=diff-right-editor][data-editor-ready=true]')", 60000).catch(async (error) => {
    const seen = await h.driver.executeScript("return location.hash + ' | ' + document.body.innerText.slice(0, 300)");
    throw new Error(`${error.message}; the page shows ${JSON.stringify(seen)}`);
  });
  const bytes = await h.driver.executeScript(makeSides);
  const mb = (bytes / 1e6).toFixed(1);

  await h.driver.executeScript(makeFile('left.json', '__diffLeft'));
  await h.driver.executeScript(makeFile('right.json', '__diffRight'));
  // The left side first: against the empty right side the whole root differs.
  const left = await b.measured(() => h.driver.executeScript(choose('left', 'left.json', '__diffLeft')), summaryIs(1));
  b.log(`Diff: importing a ${mb} MB left side against an empty right side, to its summary drawn: ${left.ms} ms; longest page stall ${left.gap} ms`);

  const editors = ['[data-testid=diff-left-editor] .qn-code-editor-host', '[data-testid=diff-right-editor] .qn-code-editor-host'];
  await startTimings(h, editors);
  const right = await b.measured(() => h.driver.executeScript(choose('right', 'right.json', '__diffRight')), summaryIs(CHANGED));
  await printTimings(h, 'right side imported', b.log);
  b.log(
    `Diff: importing the ${mb} MB right side (${RECORDS.toLocaleString('en-US')} records, ${CHANGED.toLocaleString('en-US')} differ), ` +
      `to the summary and the first differences drawn: ${right.ms} ms (the 300 ms pause included); longest page stall ${right.gap} ms (aim <= 1,000 ms after the pause, <= 100 stall)`,
  );
  const rows = await h.driver.executeScript("return document.querySelectorAll('[data-testid=diff-entry]').length");
  if (rows > 200) b.fail(`the differences panel draws ${rows} rows; it should draw only those in view`);
  const first = await h.driver.executeScript("return document.querySelector('[data-testid=diff-entry]')?.textContent ?? ''");
  if (!first.includes('[4].age')) b.fail(`the first difference reads ${JSON.stringify(first)}, not record 4's age`);


  const scrolled = await b.measured(
    () => h.driver.executeScript(`const box = document.querySelector('[data-testid=diff-list]');
      const end = () => box.scrollTop >= box.scrollHeight - box.clientHeight - 1;
      const step = () => { box.scrollTop += Math.max(5000, box.scrollHeight / 60); if (!end()) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    `if (window.__scrolled !== true) return false;
     const rows = Array.from(document.querySelectorAll('[data-testid=diff-entry]')).sort((a, b) => parseFloat(b.style.top) - parseFloat(a.style.top));
     return !!rows[0] && rows[0].textContent.includes('[${RECORDS - 1}].age')`,
  );
  b.log(`Diff: scrolling the ${CHANGED.toLocaleString('en-US')} differences end to end, to the last one drawn: ${scrolled.ms} ms; longest page stall ${scrolled.gap} ms (aim <= 100)`);

  // Export as TXT: the page names the held side; the host writes the file.
  const target = join(tmpdir(), `quillon-bench-diff-${process.pid}.txt`);
  rmSync(target, { force: true });
  const rightBytes = await h.driver.executeScript('return window.__diffRight.length');
  const times = {};
  await startTimings(h, editors);
  const written = await b.measured(async () => {
    const t0 = Date.now();
    await b.click('diff-export-right');
    await b.click('diff-export-right-txt');
    h.windowId('^Save$');
    times.dialog = Date.now() - t0;
    await chooseInDialog(h, 'Save', target);
    const t1 = Date.now();
    for (;;) {
      let size = 0;
      try {
        size = statSync(target).size;
      } catch {}
      if (size >= rightBytes) break;
      await b.sleep(20);
    }
    times.write = Date.now() - t1;
  }, 'return true');
  rmSync(target, { force: true });
  await printTimings(h, 'right side exported as TXT', b.log);
  b.log(
    `Diff: the ${mb} MB right side exported as TXT: the save dialog shown ${times.dialog} ms after the menu item; the file written ${times.write} ms after the dialog's Return; longest page stall ${written.gap} ms (aim <= 100 stall)`,
  );

  const keys = (...sequence) => async () => {
    await h.driver.executeScript("document.querySelector('[data-testid=diff-left-editor] textarea').focus()");
    await h.driver.actions().keyDown(CTRL).sendKeys(HOME).keyUp(CTRL).sendKeys(...sequence).perform();
  };
  await startTimings(h, editors);
  const broken = await b.measured(keys(DELETE), "return !!document.querySelector('[data-testid=diff-left-invalid]')");
  await printTimings(h, 'bracket deleted', b.log);
  await startTimings(h, editors);
  b.log(`Diff: the left side's opening bracket deleted, to its "Invalid JSON" mark: ${broken.ms} ms (the 300 ms pause included); longest page stall ${broken.gap} ms (aim <= 100 stall)`);
  const mended = await b.measured(keys('['), summaryIs(CHANGED));
  await printTimings(h, 'bracket typed again', b.log);
  b.log(`Diff: the bracket typed again, to the ${CHANGED.toLocaleString('en-US')} differences drawn again: ${mended.ms} ms (the 300 ms pause included); longest page stall ${mended.gap} ms (aim <= 1,000 ms after the pause, <= 100 stall)`);

  await h.driver.executeScript("location.hash = '#/'");
  await b.until("return !!document.querySelector('[data-testid=workspace]')");
  await h.driver.executeScript('delete window.__diffLeft; delete window.__diffRight; delete window.__file___diffLeft; delete window.__file___diffRight');
}
