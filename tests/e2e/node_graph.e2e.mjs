// The node graph view in the real window: the no-document text, table cards and their
// footers, the partial banner, the search's marks and Enter's jump, the minimap button,
// and the diagram saved as SVG and PNG through the host's save dialog.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { test, run } from './lib/harness.mjs';
import { chooseInDialog, click, dialogGone, dismissToasts, setText, sleep, waitFor, workspaceReady } from './workspace_support.mjs';

const ENTER = '\uE007';

/** Puts `json` in the editor and shows it in the Node tab, waiting for its cards. */
async function showGraph(h, json, cards) {
  await click(h, 'tab-text');
  await setText(h, json);
  await click(h, 'tab-node');
  await waitFor(h, `const v = document.querySelector('[data-testid=node-graph-view]');
    return v && v.dataset.graphStatus === 'open' && document.querySelectorAll('[data-testid=graph-card]').length === arguments[0]`,
  15000, cards);
}

function records(count, keys) {
  return JSON.stringify(Array.from({ length: count }, (_, r) => Object.fromEntries(Array.from({ length: keys }, (_, k) => [`key${k}`, r]))));
}

test('with no document the view says how to get one', async (h) => {
  await workspaceReady(h);
  // Nothing has been parsed yet: the viewer shows the Node view without a Document.
  assert.equal(await h.driver.executeScript('return window.__quillon.workspace.get().document'), null);
  await h.driver.executeScript("window.__quillon.workspace.update({ viewType: 'node', activeTab: 'viewer' })");
  const shown = await waitFor(h, "const e = document.querySelector('[data-testid=node-graph-empty]'); return e && e.textContent");
  assert.equal(shown, 'Parse JSON to see the node view.');
});

test('a record array is one table card with both footers; nothing is partial', async (h) => {
  await showGraph(h, records(30, 10), 1);
  const card = await h.driver.executeScript(`const c = document.querySelector('[data-testid=graph-card]');
    return { columns: c.querySelectorAll('.qn-graph-column').length, rows: c.querySelectorAll('.qn-graph-table-row').length,
      footer: c.querySelector('[data-testid=graph-card-footer]').textContent }`);
  assert.deepEqual(card, {
    columns: 8,
    rows: 24,
    footer: '+6 rows omitted for readability \u00b7 +2 columns omitted (showing key union, first 8)',
  });
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=node-graph-banner]')"), null);
});

test('a partial diagram says so in its banner', async (h) => {
  const doc = Object.fromEntries(Array.from({ length: 50 }, (_, i) => [`item${i}`, { value: i }]));
  await showGraph(h, JSON.stringify(doc), 41);
  const banner = await waitFor(h, "const b = document.querySelector('[data-testid=node-graph-banner]'); return b && b.textContent");
  assert.equal(
    banner,
    'Showing 41 of 51 nodes. Capped at 250 so the graph stays usable \u2014 this is a partial diagram, not the full document. Use Text or Tree for everything.',
  );
  const footer = await h.driver.executeScript(
    "return document.querySelector('[data-card-id=n0] [data-testid=graph-card-footer]').textContent");
  assert.equal(footer, '+10 fields omitted for readability');
  // A new diagram is fitted once its cards are measured: every card lies inside the view.
  await waitFor(h, `const view = document.querySelector('[data-testid=node-graph-view] .react-flow').getBoundingClientRect();
    return Array.from(document.querySelectorAll('[data-testid=graph-card]')).every((card) => {
      const r = card.getBoundingClientRect();
      return r.left >= view.left - 1 && r.right <= view.right + 1 && r.top >= view.top - 1 && r.bottom <= view.bottom + 1;
    })`, 10000);
});

test('search marks matching cards and Enter centres the first at zoom 1.05', async (h) => {
  const doc = { users: [{ name: 'Ada', role: { title: 'engineer' } }, { name: 'Alan', role: { title: 'logician' } }], other: { note: 'x' } };
  await showGraph(h, JSON.stringify(doc), 5);
  const search = await h.driver.findElement({ css: '[data-testid=node-graph-search]' });
  assert.equal(await search.getAttribute('placeholder'), 'Search JSON');
  await search.sendKeys('LOGICIAN');
  await waitFor(h, `return JSON.stringify(Array.from(document.querySelectorAll('[data-testid=graph-card][data-highlighted=true]'))
    .map((c) => c.dataset.cardId)) === '["n3"]'`);
  const ring = await h.driver.executeScript("return getComputedStyle(document.querySelector('[data-card-id=n3]')).boxShadow");
  assert.match(ring, /rgb\(255, 185, 0\)/);
  await search.sendKeys(ENTER);
  const scale = await waitFor(h, `const m = /scale\\(([\\d.]+)\\)/.exec(document.querySelector('.react-flow__viewport').style.transform);
    return m && Math.abs(Number(m[1]) - 1.05) < 1e-6 && m[1]`);
  assert.equal(Number(scale), 1.05);
  // The card is in the middle of the canvas.
  const offset = await h.driver.executeScript(`const pane = document.querySelector('.react-flow').getBoundingClientRect();
    const card = document.querySelector('[data-card-id=n3]').getBoundingClientRect();
    return [Math.abs(card.left + card.width / 2 - (pane.left + pane.width / 2)), Math.abs(card.top + card.height / 2 - (pane.top + pane.height / 2))]`);
  assert.ok(offset[0] < 2 && offset[1] < 2, `off centre by ${offset}`);
  // Clearing the query clears the marks.
  await h.driver.executeScript("const s = document.querySelector('[data-testid=node-graph-search]'); s.select()");
  await search.sendKeys('\uE003');
  await waitFor(h, "return document.querySelectorAll('[data-testid=graph-card][data-highlighted=true]').length === 0");
});

test('the minimap button shows and hides the map', async (h) => {
  await showGraph(h, '{"a":{"b":1}}', 2);
  const label = () => h.driver.executeScript("return document.querySelector('[data-testid=node-graph-map]').textContent");
  assert.equal(await label(), 'Map');
  assert.equal(await h.driver.executeScript("return document.querySelector('.react-flow__minimap')"), null);
  await click(h, 'node-graph-map');
  await waitFor(h, "return document.querySelector('.react-flow__minimap') !== null");
  assert.equal(await label(), 'Hide map');
  await click(h, 'node-graph-map');
  await waitFor(h, "return document.querySelector('.react-flow__minimap') === null");
  assert.equal(await label(), 'Map');
});

/** The PNG's width and height, after checking that its pixel data inflates to the right size. */
function decodePng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'PNG signature');
  let at = 8;
  let header = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9] };
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
    if (type === 'IEND') break;
  }
  assert.ok(header, 'IHDR');
  const channels = { 2: 3, 6: 4 }[header.colour];
  assert.ok(channels && header.depth === 8, `colour type ${header.colour}, depth ${header.depth}`);
  const pixels = inflateSync(Buffer.concat(data));
  assert.equal(pixels.length, header.height * (1 + header.width * channels));
  return header;
}

async function exportVia(h, format) {
  // A notification (the markup notice, say) would sit over the toolbar.
  await waitFor(h, "return document.querySelectorAll('.Toastify__toast').length === 0 || (document.querySelectorAll('.Toastify__toast').forEach((t) => t.click()), false)");
  await click(h, 'node-graph-export');
  await waitFor(h, 'return document.querySelector(`[data-testid=node-graph-export-${arguments[0]}]`) !== null', 5000, format);
  try {
    await click(h, `node-graph-export-${format}`);
  } catch (e) {
    const where = await h.driver.executeScript(`const el = document.querySelector('[data-testid=node-graph-export-' + arguments[0] + ']');
      const r = el.getBoundingClientRect(); const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return JSON.stringify({ rect: [r.left, r.top, r.width, r.height], top: top && (top.outerHTML || '').slice(0, 200) })`, format);
    console.log(`menu item click failed (${e.name}: ${e.message}); ${where}`);
    throw e;
  }
  const target = h.file(`diagram.${format}`);
  await chooseInDialog(h, 'Save', target);
  await dialogGone(h, 'Save');
  for (let i = 0; i < 100 && !existsSync(target); i++) await sleep(100);
  assert.ok(existsSync(target), `${target} written`);
  return target;
}

test('the whole diagram is saved as SVG and PNG through the save dialog', async (h) => {
  const doc = { name: 'Ada <Lovelace> & "co"', list: [{ a: 1, b: { c: true } }, { a: 2 }], ctl: '\u0001' };
  await showGraph(h, JSON.stringify(doc), 3);
  // Zoomed in on one card: the export still holds all of them.
  await h.driver.executeScript("const s = document.querySelector('[data-testid=node-graph-search]'); s.focus()");
  await (await h.driver.findElement({ css: '[data-testid=node-graph-search]' })).sendKeys('list', ENTER);

  const svgPath = await exportVia(h, 'svg');
  for (let i = 0; i < 50 && readFileSync(svgPath, 'utf8').indexOf('</svg>') < 0; i++) await sleep(100);
  const svg = readFileSync(svgPath, 'utf8');
  const parsed = await h.driver.executeScript(`const d = new DOMParser().parseFromString(arguments[0], 'image/svg+xml');
    return { errors: d.getElementsByTagName('parsererror').length, root: d.documentElement.localName,
      texts: Array.from(d.getElementsByTagName('text')).map((t) => t.textContent), paths: d.getElementsByTagName('path').length }`, svg);
  assert.equal(parsed.errors, 0, svg.slice(0, 400));
  assert.equal(parsed.root, 'svg');
  assert.equal(parsed.paths, 2);
  assert.ok(parsed.texts.some((t) => t.startsWith('"Ada <Lovelace>')), JSON.stringify(parsed.texts));
  assert.ok(parsed.texts.includes('true'), JSON.stringify(parsed.texts));

  const pngPath = await exportVia(h, 'png');
  let header = null;
  for (let i = 0; i < 50 && !header; i++) {
    try {
      header = decodePng(readFileSync(pngPath));
    } catch (e) {
      if (i === 49) throw e;
      await sleep(100);
    }
  }
  assert.ok(header.width > 400 && header.height > 100, JSON.stringify(header));
  await dismissToasts(h).catch(() => {});
});

await run(import.meta.url);
