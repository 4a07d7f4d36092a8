// A tree of six million rows, five times more than a page can lay out, in the real
// window: the end of the scroll area, the End key and a jump to a path deep past the
// fifth million all land on their row; small scroll steps move the rows by exactly
// as much.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, waitFor, workspaceReady } from './workspace_support.mjs';

// [1000 × [1000 × [0,0,0,0,0]]], one innermost array a line: in normal mode, with
// everything open, 1 + 1,000 + 1,000,000 + 5,000,000 rows.
const OUTER = 1000;
const INNER = 1000;
const ROWS = 1 + OUTER + OUTER * INNER * 6;
function bigDocument() {
  const inner = `[\n${Array(INNER).fill('[0,0,0,0,0]').join(',\n')}\n]`;
  return `[\n${Array(OUTER).fill(inner).join(',\n')}\n]\n`;
}
let launchFile;

const KEY = { Home: '\uE011', End: '\uE010' };

/** The drawn rows lying wholly inside the list's viewport, by path, top to bottom. */
const IN_VIEW = `const list = document.querySelector('[data-testid=tree-rows]');
  const box = list.getBoundingClientRect();
  return Array.from(list.querySelectorAll('[data-testid=tree-row]:not([data-stale])'))
    .map((el) => [el.getBoundingClientRect(), el.dataset.path, Number(el.dataset.index)])
    .filter(([r]) => r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5)
    .sort((a, b) => a[0].top - b[0].top).map(([r, path, index]) => ({ path, index, top: Math.round(r.top - box.top) }))`;

function inView(h) {
  return h.driver.executeScript(IN_VIEW);
}

/** Waits until a row with `path` is drawn wholly in view (and no row is still on its way). */
async function waitInView(h, path) {
  await waitFor(h, `const shown = (() => { ${IN_VIEW} })();
    return document.querySelectorAll('.qn-tree-row.pending').length === 0 && shown.some((r) => r.path === arguments[0])`,
  20000, path);
}

function scrollList(h, script) {
  return h.driver.executeScript(`const l = document.querySelector('[data-testid=tree-rows]'); ${script}`);
}

test('every row of a six-million-row tree can be reached', async (h) => {
  await workspaceReady(h);
  const expectedLength = bigDocument().length;
  await waitFor(h, 'return window.__quillon.workspace.get().text.length === arguments[0]', 60000, expectedLength);
  // (Never the whole state: its text is 13 MB.)
  const field = (name) => h.driver.executeScript('return window.__quillon.workspace.get()[arguments[0]]', name);
  if (await field('performanceMode')) await click(h, 'action-performance');
  await click(h, 'tab-tree');
  await waitFor(h, "return document.querySelector('[data-testid=tree-view]')?.dataset.treeStatus === 'open'", 30000);
  await click(h, 'tree-expand-all');
  await waitFor(h, "return Number(document.querySelector('[data-testid=tree-rows]')?.dataset.rowCount) === arguments[0]", 30000, ROWS);
  // The scroll area is bounded: the page lays out at most a few million pixels.
  const extent = await scrollList(h, 'return l.scrollHeight');
  assert.ok(extent < ROWS * 28 / 10, `scroll area ${extent} px`);

  // The thumb at the end: the last row stands at the bottom.
  await scrollList(h, 'l.scrollTop = l.scrollHeight');
  const last = `$[${OUTER - 1}][${INNER - 1}][4]`;
  await waitInView(h, last);
  const end = await inView(h);
  assert.equal(end.at(-1).path, last);
  assert.equal(end.at(-1).index, ROWS - 1);

  // Small steps back move the rows by the step, row for row.
  await scrollList(h, 'l.scrollTop -= 280');
  await waitFor(h, `const shown = (() => { ${IN_VIEW} })(); return shown.length > 0 && shown.at(-1).index === arguments[0]`,
    10000, ROWS - 1 - 10);
  // The thumb in the middle: the middle of the list.
  await scrollList(h, 'l.scrollTop = (l.scrollHeight - l.clientHeight) / 2');
  await waitFor(h, `const shown = (() => { ${IN_VIEW} })();
    return document.querySelectorAll('.qn-tree-row.pending').length === 0 && shown.length > 0
      && Math.abs(shown[0].index - arguments[0]) < 100`, 10000, Math.floor(ROWS / 2));

  // The keyboard: End selects and focuses the last row, Home the first.
  await scrollList(h, 'l.scrollTop = 0');
  await waitInView(h, '$');
  // (A click would close the root: the focus alone is enough for the keys.)
  await h.driver.executeScript("document.querySelector('[data-testid=tree-row][data-path=\"$\"]').focus()");
  await h.driver.actions().sendKeys(KEY.End).perform();
  await waitFor(h, 'return document.activeElement?.dataset.path === arguments[0]', 20000, last);
  assert.equal(await field('selectedPath'), last);
  await waitInView(h, last);
  await h.driver.actions().sendKeys(KEY.Home).perform();
  await waitFor(h, "return document.activeElement?.dataset.path === '$'", 20000);
  await waitInView(h, '$');

  // A jump to a path past the fifth million row (the breadcrumb's step opens the way to it).
  const far = '$[900][500][2]';
  await h.driver.executeScript('window.__quillon.workspace.update({ selectedPath: arguments[0] })', far);
  const step = `[data-testid=tree-breadcrumb] button[data-path="${far}"]`;
  await waitFor(h, 'return !!document.querySelector(arguments[0])', 10000, step);
  await (await h.driver.findElement({ css: step })).click();
  await waitInView(h, far);
  const row = (await inView(h)).find((r) => r.path === far);
  assert.equal(row.index, 1 + 900 * (1 + INNER * 6) + 1 + 500 * 6 + 3);
  await waitFor(h, "return document.querySelector('.qn-tree-row.selected')?.dataset.path === arguments[0]", 10000, far);
});

await run(import.meta.url, {
  launchArgs: (h) => {
    launchFile ??= h.file('six-million-rows.json', bigDocument());
    return [launchFile];
  },
});
