// The galaxy view in the real window: the empty and awaiting states, the depth slider
// changing the nodes drawn, the root's panel on hover and on selection, the statistics
// panel, and the cap banner on a wide document.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, setText, waitFor, workspaceReady } from './workspace_support.mjs';

const HOME = '\uE011';
const RIGHT = '\uE014';

const viewState = `const v = document.querySelector('[data-testid=galaxy-view]');
  return v && { status: v.dataset.galaxyStatus, nodes: Number(v.dataset.nodeCount), depth: Number(v.dataset.depth), settled: v.dataset.settled }`;

/** Puts `json` in the editor and shows it in the Graph tab, waiting for `nodes` nodes. */
async function showGalaxy(h, json, nodes) {
  await click(h, 'tab-text');
  await setText(h, json);
  await click(h, 'tab-graph');
  await waitFor(h, `const v = document.querySelector('[data-testid=galaxy-view]');
    return v && v.dataset.galaxyStatus === 'open' && Number(v.dataset.nodeCount) === arguments[0] && document.querySelector('canvas') !== null`,
  20000, nodes);
}

const textOf = (h, id) =>
  h.driver.executeScript('const e = document.querySelector(`[data-testid=${arguments[0]}]`); return e && e.textContent', id);

test('with no document the sky says there is no data', async (h) => {
  await workspaceReady(h);
  await h.driver.executeScript("window.__quillon.workspace.update({ viewType: 'graph', activeTab: 'viewer' })");
  const shown = await waitFor(h, "const e = document.querySelector('[data-testid=galaxy-no-data]'); return e && e.textContent");
  assert.equal(shown, 'No Data in the GalaxyPaste or import JSON to visualize it as a graph');
});

test('a root of 0 has no data; a root of 5 is one node under the awaiting overlay', async (h) => {
  await click(h, 'tab-text');
  await setText(h, '0');
  await click(h, 'tab-graph');
  await waitFor(h, "return document.querySelector('[data-testid=galaxy-no-data]') !== null", 15000);

  await showGalaxy(h, '5', 1);
  assert.equal(
    await textOf(h, 'galaxy-awaits'),
    'JSON Galaxy AwaitsYour JSON data will transform into an interactive constellation of nodes. Switch to Text mode to paste your JSON, then return here to explore.',
  );
});

test('the depth slider changes the nodes drawn', async (h) => {
  await showGalaxy(h, '{"a":{"b":{"c":1}},"d":[true,null]}', 7);
  assert.equal(await textOf(h, 'galaxy-depth-value'), '5');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=galaxy-awaits]')"), null);
  const slider = await h.driver.findElement({ css: '[data-testid=galaxy-depth]' });
  await slider.sendKeys(HOME);
  // root, a and d
  await waitFor(h, "const v = document.querySelector('[data-testid=galaxy-view]'); return v.dataset.depth === '1' && v.dataset.nodeCount === '3'");
  assert.equal(await textOf(h, 'galaxy-depth-value'), '1');
  await slider.sendKeys(RIGHT);
  await waitFor(h, "const v = document.querySelector('[data-testid=galaxy-view]'); return v.dataset.depth === '2' && v.dataset.nodeCount === '6'");
  await slider.sendKeys(RIGHT);
  await waitFor(h, "const v = document.querySelector('[data-testid=galaxy-view]'); return v.dataset.depth === '3' && v.dataset.nodeCount === '7'");
  assert.equal(await textOf(h, 'galaxy-depth-value'), '3');
  assert.equal((await h.driver.executeScript(viewState)).status, 'open');
});

test('hovering and selecting the root show its panel; the statistics panel counts the graph', async (h) => {
  await showGalaxy(h, '{"x":1,"y":{"z":"w"},"q":[1,2]}', 7);
  const at = await waitFor(h, `const v = document.querySelector('[data-testid=galaxy-view]');
    if (v.dataset.settled !== 'true') return null;
    const r = v.getBoundingClientRect();
    return { x: Math.round(r.left + Number(v.dataset.rootX)), y: Math.round(r.top + Number(v.dataset.rootY)) }`, 90000);
  await h.driver.actions().move({ x: at.x, y: at.y }).perform();
  await waitFor(h, "return document.querySelector('[data-testid=galaxy-info]') !== null");
  const panel = async () => ({
    name: await textOf(h, 'galaxy-info-name'),
    type: await textOf(h, 'galaxy-info-type'),
    path: await textOf(h, 'galaxy-info-path'),
    value: await textOf(h, 'galaxy-info-value'),
    children: await textOf(h, 'galaxy-info-children'),
  });
  const expected = { name: 'root', type: '(root)', path: '$', value: null, children: '3 children' };
  assert.deepEqual(await panel(), expected);

  // A click selects it: the panel stays once the pointer has left.
  await h.driver.actions().click().perform();
  const view = await h.driver.findElement({ css: '[data-testid=galaxy-view]' });
  const rect = await view.getRect();
  await h.driver.actions().move({ x: Math.round(rect.x + 5), y: Math.round(rect.y + rect.height / 2) }).perform();
  await waitFor(h, "return document.querySelector('[data-testid=galaxy-info-name]')?.textContent === 'root'");
  assert.deepEqual(await panel(), expected);

  await click(h, 'galaxy-toggle-stats');
  await waitFor(h, "return document.querySelector('[data-testid=galaxy-stats]') !== null");
  assert.equal(await textOf(h, 'galaxy-stats-nodes'), '7');
  assert.equal(await textOf(h, 'galaxy-stats-links'), '6');
  assert.equal(await textOf(h, 'galaxy-stats-depth'), '2');
  const legend = await textOf(h, 'galaxy-legend');
  assert.equal(legend, 'LEGENDRootObjectArrayStringNumberBooleanNull');
});

test('a wide document is capped at 5,000 nodes with a banner', async (h) => {
  await showGalaxy(h, JSON.stringify(Array.from({ length: 6000 }, (_, i) => i)), 5000);
  assert.equal(
    await textOf(h, 'galaxy-banner'),
    'Showing 5000 of 6001 nodes. Capped at 5,000 so the graph stays usable \u2014 this is a partial graph, not the full document. Use Text or Tree for everything.',
  );
});

await run(import.meta.url);
