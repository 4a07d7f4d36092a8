// Big documents in the real window: a generated document (100 MB by default,
// QUILLON_BENCH_MB to change) opened as the launch file. Prints the time from
// start to the first drawn editor line, from the viewer click to the parse
// status line, and the longest stall of the page's main thread while that parse
// runs (the window's input latency), the tree's steps, the Table and Stats tabs,
// then the same for Minify.
//   node bench/window_bench.mjs            (QUILLON_BINARY picks the program)
import { readFileSync, writeFileSync, openSync, writeSync, closeSync, statSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Harness, By } from '../tests/e2e/lib/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const corpus = join(here, '..', '..', 'shared', 'corpus', 'bench');
const targetBytes = Number(process.env.QUILLON_BENCH_MB ?? 100) * 1_000_000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function generate(path) {
  const parts = ['twitter.json', 'citm_catalog.json', 'canada.json'].map((p) => readFileSync(join(corpus, p)));
  const fd = openSync(path, 'w');
  let size = 1;
  writeSync(fd, '[');
  for (let first = true; size < targetBytes; ) {
    for (const part of parts) {
      if (!first) size += writeSync(fd, ',\n');
      first = false;
      size += writeSync(fd, part);
    }
  }
  writeSync(fd, ']');
  closeSync(fd);
}

// Records the longest gap between animation frames: while the page's main thread
// is busy nothing is drawn and no key is handled.
const MONITOR = `
  window.__gaps = { max: 0, last: performance.now(), on: true };
  const tick = (now) => {
    const g = window.__gaps;
    g.max = Math.max(g.max, now - g.last);
    g.last = now;
    if (g.on) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

async function until(h, script, timeout = 300000) {
  const t0 = Date.now();
  for (;;) {
    if (await h.driver.executeScript(script)) return;
    if (Date.now() - t0 > timeout) throw new Error(`timed out: ${script}`);
    await sleep(20);
  }
}

async function measured(h, action, doneScript) {
  await h.driver.executeScript(MONITOR);
  await sleep(200);
  const t0 = Date.now();
  await action();
  await until(h, doneScript);
  const ms = Date.now() - t0;
  const gap = await h.driver.executeScript('window.__gaps.on = false; return window.__gaps.max');
  return { ms, gap: Math.round(gap) };
}

const h = new Harness('window-bench');
try {
  const file = h.file('big.json');
  generate(file);
  const mb = (statSync(file).size / 1e6).toFixed(1);
  await h.start();
  const t0 = Date.now();
  await h.launch([file]);
  await until(h, `const line = document.querySelector('[data-testid=code-editor] .view-line');
                  return !!line && line.textContent.trim().length > 0`);
  const opened = Date.now() - t0;
  console.log(`open ${mb} MB launch file: first editor line after ${opened} ms (includes start-up)`);

  const viewerStart = Date.now() + 200;
  const viewer = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="tab-tree"]'))).click(),
    `const s = document.querySelector('[data-testid=parse-status]');
     return !!s && !window.__quillon.workspace.get().parsing && window.__quillon.workspace.get().lastParseDurationMs !== null`,
  );
  console.log(`viewer click to parse status line: ${viewer.ms} ms; longest page stall ${viewer.gap} ms (aim <= 100)`);
  await until(h, `return document.querySelectorAll('[data-testid=tree-row]').length > 0`);
  const rows = Date.now() - viewerStart;
  const parseInPage = await h.driver.executeScript(
    `const text = window.__quillon.workspace.get().text;
     const t = performance.now(); JSON.parse(text); return Math.round(performance.now() - t);`);
  console.log(`viewer click to first tree rows: ${rows} ms; JSON.parse of the same text in the page: ${parseInPage} ms; ratio ${(rows / parseInPage).toFixed(2)} (aim <= 3)`);

  const rowCount = () => h.driver.executeScript(
    "return Number(document.querySelector('[data-testid=tree-rows]').getAttribute('aria-rowcount') || 0) || document.querySelector('.qn-tree-extent').offsetHeight / 28");
  const rowsBefore = await rowCount();
  const expand = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="tree-expand-all"]'))).click(),
    `return document.querySelector('.qn-tree-extent').offsetHeight / 28 > ${rowsBefore}`,
  );
  console.log(`Expand all: ${expand.ms} ms to ${await rowCount()} rows; longest page stall ${expand.gap} ms (aim <= 100)`);
  const scroll = await measured(
    h,
    () => h.driver.executeScript(`const list = document.querySelector('[data-testid=tree-rows]');
      let n = 0; const step = () => { list.scrollTop += 5000; if (++n < 60) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    'return window.__scrolled === true',
  );
  console.log(`scrolling 60 frames of 5,000 px: ${scroll.ms} ms; longest page stall ${scroll.gap} ms (aim <= 100)`);
  await (await h.driver.findElement(By.css('[data-testid="tree-collapse-all"]'))).click();
  await h.driver.actions().keyDown('\uE009').sendKeys('f').keyUp('\uE009').perform();
  await until(h, "return !!document.querySelector('[data-testid=tree-search-input]')");
  const search = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="tree-search-input"]'))).sendKeys('aym0566x'),
    "return document.querySelector('[data-testid=tree-search-status]').textContent === 'Viewing filtered results'",
  );
  console.log(`search over the whole document: ${search.ms} ms to the first filtered rows; longest page stall ${search.gap} ms (aim <= 100)`);
  await (await h.driver.findElement(By.css('[data-testid="tree-search-close"]'))).click();

  // The table and stats views of the same document, then a 250,000-row root grid
  // scrolled end to end and a grid of 1,000 columns scrolled sideways.
  const tableShown = `const v = document.querySelector('[data-testid=table-view]');
    return !!v && !!v.querySelector('[data-testid=table] [role=cell]')`;
  const table = await measured(h, async () => (await h.driver.findElement(By.css('[data-testid="tab-table"]'))).click(), tableShown);
  console.log(`Table tab to the first table rows: ${table.ms} ms; longest page stall ${table.gap} ms (aim <= 1,000 ms to rows, <= 100 stall)`);
  const stats = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="tab-stats"]'))).click(),
    "const v = document.querySelector('[data-testid=stats-view]'); return !!v && v.dataset.statsStatus === 'shown'",
  );
  console.log(`Stats tab to the figures: ${stats.ms} ms; longest page stall ${stats.gap} ms (aim <= 500 ms)`);
  // The Node tab: the capped diagram drawn and fitted, then a card dragged and the
  // canvas zoomed, frame by frame.
  const node = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="tab-node"]'))).click(),
    `const v = document.querySelector('[data-testid=node-graph-view]');
     const port = document.querySelector('.react-flow__viewport');
     return !!v && v.dataset.graphStatus === 'open' && Number(v.dataset.cardCount) > 0 &&
       document.querySelectorAll('[data-testid=graph-card]').length === Number(v.dataset.cardCount) &&
       !!port && port.style.transform !== '' && !/scale\(1\)/.test(port.style.transform)`,
  );
  const cards = await h.driver.executeScript("return document.querySelectorAll('[data-testid=graph-card]').length");
  console.log(`Node tab to the fitted diagram (${cards} cards): ${node.ms} ms; longest page stall ${node.gap} ms (aim <= 1,500 ms, <= 100 stall)`);
  const frames = async (name, script) => {
    const r = await measured(h, () => h.driver.executeScript(script), 'return window.__moved === true');
    console.log(`${name}: 60 frames in ${r.ms} ms (${(60000 / r.ms).toFixed(0)} frames a second); longest page stall ${r.gap} ms (aim 60 frames a second)`);
  };
  await frames('dragging a card', `const card = document.querySelector('.react-flow__node');
    const box = card.getBoundingClientRect(); let n = 0; window.__moved = false;
    const at = (type, dx) => card.dispatchEvent(new MouseEvent(type, { bubbles: true, view: window, button: 0, buttons: 1,
      clientX: box.left + 20 + dx, clientY: box.top + 10 + dx / 2 }));
    at('mousedown', 0);
    const step = () => { n++; at('mousemove', n * 4); if (n < 60) requestAnimationFrame(step); else { at('mouseup', n * 4); window.__moved = true; } };
    requestAnimationFrame(step);`);
  await frames('zooming the canvas', `const pane = document.querySelector('.react-flow__pane'); let n = 0; window.__moved = false;
    const box = pane.getBoundingClientRect();
    const step = () => { n++; pane.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY: n <= 30 ? -40 : 40,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 })); if (n < 60) requestAnimationFrame(step); else window.__moved = true; };
    requestAnimationFrame(step);`);
  const scrollBox = (name, axis) => measured(
    h,
    () => h.driver.executeScript(`const box = document.querySelector('[data-testid=table-box]');
      const end = () => ${axis === 'x' ? 'box.scrollLeft >= box.scrollWidth - box.clientWidth - 1' : 'box.scrollTop >= box.scrollHeight - box.clientHeight - 1'};
      const step = () => { ${axis === 'x' ? 'box.scrollLeft += 2000' : 'box.scrollTop += Math.max(5000, box.scrollHeight / 60)'}; if (!end()) requestAnimationFrame(step); else window.__scrolled = true; };
      window.__scrolled = false; requestAnimationFrame(step);`),
    'return window.__scrolled === true',
  ).then((r) => console.log(`${name}: ${r.ms} ms; longest page stall ${r.gap} ms (aim <= 100)`));
  await (await h.driver.findElement(By.css('[data-testid="tab-text"]'))).click();
  const before = await h.driver.executeScript('return window.__quillon.workspace.get().textVersion');
  const minify = await measured(
    h,
    async () => (await h.driver.findElement(By.css('[data-testid="action-minify"]'))).click(),
    `return window.__quillon.workspace.get().textVersion !== ${JSON.stringify(before)}`,
  );
  console.log(`Minify: ${minify.ms} ms; longest page stall ${minify.gap} ms (aim <= 100)`);
  for (const [name, make, axis] of [
    ['scrolling a 250,000-row root grid end to end', () => JSON.stringify(Array.from({ length: 250_000 }, (_, i) => ({ id: i, name: `row ${i}`, ok: i % 2 === 0 }))), 'y'],
    ['scrolling the strip of a 1,000-column grid end to end', () => JSON.stringify(Array.from({ length: 200 }, (_, r) => Object.fromEntries(Array.from({ length: 1000 }, (_, c) => [`c${c}`, r * c])))), 'x'],
  ]) {
    await (await h.driver.findElement(By.css('[data-testid="tab-text"]'))).click();
    await h.driver.executeScript(`window.__quillon.workspace.setText((${make.toString()})())`);
    await (await h.driver.findElement(By.css('[data-testid="tab-table"]'))).click();
    await until(h, `const t = document.querySelector('[data-testid=table][data-path="$"]');
      return !!t && t.dataset.${axis === 'x' ? 'columns' : 'rows'} === '${axis === 'x' ? 1000 : 250000}' && !!t.querySelector('[role=cell]')`);
    if (axis === 'x') {
      await (await h.driver.findElement(By.css('[data-testid="table-more-columns"]'))).click();
      await until(h, "return !!document.querySelector('.qn-table-box-wide')");
    }
    await scrollBox(name, axis);
  }
} finally {
  await h.stop();
}
