// The tree view in the real window: rows from the core's tree, opening and closing by
// pointer and keyboard, the limits of both modes, search, the row menu's copies, the
// selection across tabs, and hostile strings shown as plain text.
import assert from 'node:assert/strict';
import { By, test, run, until } from './lib/harness.mjs';
import { click, dismissToasts, setText, sleep, state, waitFor, waitForToast, workspaceReady } from './workspace_support.mjs';

// The node count is shown with the separators of the user's locale.
process.env.LANG = 'en_US.UTF-8';

const CTRL = '\uE009';
const KEY = { Enter: '\uE007', Space: ' ', Left: '\uE012', Up: '\uE013', Right: '\uE014', Down: '\uE015' };

// The drawn rows, in display order: what a user sees of each.
const ROWS_SCRIPT = `return Array.from(document.querySelectorAll('[data-testid=tree-row]'))
  .map((el) => ({
    index: Number(el.dataset.index),
    path: el.dataset.path,
    text: el.textContent,
    marker: el.querySelector('.qn-tree-marker').textContent,
    expanded: el.getAttribute('aria-expanded'),
    selected: el.classList.contains('selected'),
    match: el.classList.contains('match'),
  }))
  .sort((a, b) => a.index - b.index)`;

function rows(h) {
  return h.driver.executeScript(ROWS_SCRIPT);
}

function rowCount(h) {
  return h.driver.executeScript("const l = document.querySelector('[data-testid=tree-rows]'); return l ? Number(l.dataset.rowCount) : -1");
}

async function waitRowCount(h, count) {
  await waitFor(h, `const l = document.querySelector('[data-testid=tree-rows]');
    return l && Number(l.dataset.rowCount) === arguments[0] && document.querySelectorAll('.qn-tree-row.pending, .qn-tree-row.stale').length === 0`,
  8000, count);
}

/** Waits until the drawn rows, by path, are exactly `paths` (in order). */
async function waitPaths(h, paths) {
  try {
    await waitFor(h, `const shown = Array.from(document.querySelectorAll('[data-testid=tree-row]'))
      .sort((a, b) => a.dataset.index - b.dataset.index).map((el) => el.dataset.path);
      return document.querySelectorAll('.qn-tree-row.pending, .qn-tree-row.stale').length === 0 && JSON.stringify(shown) === arguments[0]`,
    8000, JSON.stringify(paths));
  } catch (e) {
    assert.deepEqual((await rows(h)).map((r) => r.path), paths, e.message);
  }
}

function row(h, path) {
  const css = `[data-testid=tree-row]:not([data-stale])[data-path="${path.replace(/["\\]/g, '\\$&')}"]`;
  return h.driver.wait(until.elementLocated(By.css(css)), 8000, `no row ${path}`);
}

async function rowInfo(h, path) {
  return (await rows(h)).find((r) => r.path === path);
}

function scrollToEnd(h) {
  return h.driver.executeScript("const l = document.querySelector('[data-testid=tree-rows]'); l.scrollTop = l.scrollHeight");
}

function pathBar(h) {
  return h.driver.executeScript("const b = document.querySelector('[data-testid=tree-path-bar]'); return b && b.textContent");
}

/** The path bar once it matches `pattern`: the selection's type comes from the core after the move. */
async function pathBarMatches(h, pattern) {
  let text;
  await h.driver.wait(async () => pattern.test((text = await pathBar(h)) ?? ''), 8000).catch(() => {});
  assert.match(text ?? '', pattern);
}

/**
 * Puts a whole query in the focused search field at once, as a paste would. Typed key by
 * key on a slow machine, a prefix ("N" of "NEEDLE") can reach the core first and open the
 * way to its own matches, which rightly stay open after clearing.
 */
function enterQuery(h, value) {
  return h.driver.executeScript(`const input = document.activeElement;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, arguments[0]);
    input.dispatchEvent(new Event('input', { bubbles: true }));`, value);
}

function focusedPath(h) {
  return h.driver.executeScript('return document.activeElement && document.activeElement.dataset.path');
}

function keys(h, ...sequence) {
  return h.driver.actions().sendKeys(...sequence).perform();
}

/** Puts `json` in the editor and shows it in the tree, in the given mode. */
async function showTree(h, json, { performance = true } = {}) {
  await click(h, 'tab-text');
  await h.driver.executeScript("window.__quillon.workspace.update({ searchVisible: false, searchQuery: '', selectedPath: '$' })");
  await setText(h, json);
  if ((await state(h)).performanceMode !== performance) await click(h, 'action-performance');
  await click(h, 'tab-tree');
  await waitFor(h, `const s = window.__quillon.workspace.get();
    return s.activeTab === 'viewer' && s.viewType === 'tree' && document.querySelector('[data-testid=tree-view]')
      && document.querySelector('[data-testid=tree-view]').dataset.treeStatus === 'open'`);
}

async function select(h, path) {
  await (await row(h, path)).click();
  await waitFor(h, 'return window.__quillon.workspace.get().selectedPath === arguments[0]', 5000, path);
}

// What the system clipboard holds, read back by the page.
function clipboard(h) {
  return h.driver.executeAsyncScript(`const done = arguments[0];
    navigator.clipboard.readText().then(done, (e) => done('<<' + e + '>>'))`);
}

async function copyFromMenu(h, path, entry) {
  await h.driver.actions().contextClick(await row(h, path)).perform();
  await waitFor(h, "return document.querySelector('[data-testid=tree-context-menu]')");
  const labels = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('[data-testid=tree-context-menu] [role=menuitem]')).map((b) => b.textContent)");
  assert.deepEqual(labels, ['Copy value', 'Copy path', 'Copy JSON snippet']);
  await click(h, `tree-copy-${entry}`);
  await waitFor(h, "return !document.querySelector('[data-testid=tree-context-menu]')");
}

test('rows open and close by pointer and by keyboard; only the selected row is in the tab order', async (h) => {
  await workspaceReady(h);
  await showTree(h, '{"a": {"b": [1, 2], "c": null}, "s": "x"}');
  await waitPaths(h, ['$', '$.a', '$.s']);
  const tree = await h.driver.executeScript(
    "const t = document.querySelector('[role=tree]'); return [t.getAttribute('aria-label'), t.querySelectorAll('[role=treeitem]').length]");
  assert.deepEqual(tree, ['JSON tree', 3]);
  assert.deepEqual(await rowInfo(h, '$'), {
    index: 0, path: '$', text: '▼root{2}', marker: '▼', expanded: 'true', selected: true, match: false,
  });
  assert.equal((await rowInfo(h, '$.a')).expanded, 'false');
  assert.equal((await rowInfo(h, '$.s')).expanded, null);
  assert.equal((await rowInfo(h, '$.s')).text, 's:"x"');

  // A click selects and opens; a second click closes.
  await select(h, '$.a');
  await waitPaths(h, ['$', '$.a', '$.a.b', '$.a.c', '$.s']);
  assert.equal((await rowInfo(h, '$.a')).marker, '▼');
  await pathBarMatches(h, /Path: \$\.aType: objectNodes: 7Depth: 3/);
  const tabStops = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('[role=treeitem][tabindex=\"0\"]')).map((el) => el.dataset.path)");
  assert.deepEqual(tabStops, ['$.a']);

  // Keyboard: down to b, open it with ArrowRight, walk into it, close it with ArrowLeft.
  assert.equal(await focusedPath(h), '$.a');
  await keys(h, KEY.Down);
  await waitFor(h, "return document.activeElement.dataset.path === '$.a.b'");
  assert.equal((await state(h)).selectedPath, '$.a.b');
  await keys(h, KEY.Right);
  await waitPaths(h, ['$', '$.a', '$.a.b', '$.a.b[0]', '$.a.b[1]', '$.a.c', '$.s']);
  await keys(h, KEY.Down, KEY.Down);
  await waitFor(h, "return document.activeElement.dataset.path === '$.a.b[1]'");
  assert.equal((await state(h)).selectedPath, '$.a.b[1]');
  await pathBarMatches(h, /Type: number/);
  // ArrowLeft on a value and ArrowRight on a value do nothing.
  await keys(h, KEY.Left, KEY.Right);
  await sleep(300);
  assert.equal(await rowCount(h), 7);
  await keys(h, KEY.Up, KEY.Up);
  await waitFor(h, "return document.activeElement.dataset.path === '$.a.b'");
  await keys(h, KEY.Left);
  await waitPaths(h, ['$', '$.a', '$.a.b', '$.a.c', '$.s']);
  // Enter and Space open and close it too.
  await keys(h, KEY.Enter);
  await waitRowCount(h, 7);
  await keys(h, KEY.Space);
  await waitRowCount(h, 5);
  // ArrowUp on the first row and ArrowDown on the last stay put.
  await keys(h, KEY.Up, KEY.Up, KEY.Up);
  await waitFor(h, "return document.activeElement.dataset.path === '$'");
  await keys(h, KEY.Up);
  await sleep(200);
  assert.equal((await state(h)).selectedPath, '$');
  await select(h, '$.s');
  await keys(h, KEY.Down);
  await sleep(200);
  assert.equal((await state(h)).selectedPath, '$.s');

  // Collapse all keeps the root open; Expand all opens everything.
  await click(h, 'tree-expand-all');
  await waitRowCount(h, 7);
  await click(h, 'tree-collapse-all');
  await waitPaths(h, ['$', '$.a', '$.s']);
});

test('the children limit and the depth cap, in performance mode and in normal mode', async (h) => {
  const numbers = Array.from({ length: 5000 }, (_, i) => i);
  let deep = '1';
  for (let i = 0; i < 45; i++) deep = `[${deep}]`;
  // One element a line: the editor is slow with very long lines.
  await showTree(h, `{"list": ${JSON.stringify(numbers, null, 1)}, "deep": ${deep}}`);
  assert.match(await h.driver.executeScript("return document.querySelector('[data-testid=tree-performance-notice]').textContent"),
    /^Performance mode: virtualized tree, depth capped at 8\.$/);
  await select(h, '$.list');
  await waitRowCount(h, 3 + 100);
  assert.equal((await rowInfo(h, '$.list')).text, '▼list[5000]');
  // The last listed element is 99: scrolled to the end of the list.
  await scrollToEnd(h);
  await row(h, '$.list[99]');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=tree-rows] > div').style.height"), `${103 * 28}px`);
  await h.driver.executeScript("document.querySelector('[data-testid=tree-rows]').scrollTop = 0");
  await select(h, '$.list');
  await waitRowCount(h, 3);

  // Performance mode: a container at level 8 shows the cap and never opens.
  await click(h, 'tree-expand-all');
  await waitRowCount(h, 3 + 100 + 7);
  await scrollToEnd(h);
  const capped = '$.deep' + '[0]'.repeat(7);
  await row(h, capped);
  const cap = await rowInfo(h, capped);
  assert.deepEqual([cap.marker, cap.text, cap.expanded], ['•', `•0Max depth reached`, 'false']);
  await select(h, capped);
  await keys(h, KEY.Enter);
  await keys(h, KEY.Space);
  await keys(h, KEY.Right);
  await sleep(300);
  assert.equal(await rowCount(h), 110);

  // Normal mode: 1,000 children, and Expand all reaches level 40.
  await click(h, 'action-performance');
  await waitFor(h, "return !document.querySelector('[data-testid=tree-performance-notice]')");
  await click(h, 'tree-collapse-all');
  await waitRowCount(h, 3);
  await select(h, '$.list');
  await waitRowCount(h, 3 + 1000);
  await select(h, '$.list');
  await waitRowCount(h, 3);
  await click(h, 'tree-expand-all');
  // root, list and its 1,000, deep and its containers at levels 1 to 40 (the last capped).
  await waitRowCount(h, 2 + 1000 + 40);
  await scrollToEnd(h);
  const last = '$.deep' + '[0]'.repeat(39);
  await waitFor(h, "return Array.from(document.querySelectorAll('[data-testid=tree-row]')).some((el) => el.dataset.path === arguments[0])",
    8000, last);
  assert.equal((await rowInfo(h, last)).text, '•0Max depth reached');
  await pathBarMatches(h, /Nodes: 5,043Depth: 46/);
  await h.driver.executeScript("document.querySelector('[data-testid=tree-rows]').scrollTop = 0");
  await click(h, 'action-performance');
});

test('search opens the way to a deep match, keeps it open after clearing, and says when nothing matches', async (h) => {
  await showTree(h, JSON.stringify({
    alpha: { beta: { gamma: { needle: 'found', other: 1 } }, side: [true] },
    list: [null, 'nullish', 3],
  }));
  await waitPaths(h, ['$', '$.alpha', '$.list']);
  // Ctrl+F shows the bar with the focus in its field.
  await h.driver.actions().keyDown(CTRL).sendKeys('f').keyUp(CTRL).perform();
  await waitFor(h, "return document.activeElement && document.activeElement.dataset.testid === 'tree-search-input'");
  const bar = await h.driver.executeScript(`const b = document.querySelector('[data-testid=tree-search-bar]');
    return [b.querySelector('input').placeholder, b.querySelector('[data-testid=tree-search-status]').textContent,
      b.querySelector('[data-testid=tree-search-close]').title, !!b.querySelector('[data-testid=tree-search-clear]')]`);
  assert.deepEqual(bar, ['Search keys or values...', 'Viewing full document', 'Close Search', false]);

  await enterQuery(h, 'NEEDLE');
  await waitPaths(h, ['$', '$.alpha', '$.alpha.beta', '$.alpha.beta.gamma', '$.alpha.beta.gamma.needle', '$.alpha.beta.gamma.other']);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=tree-search-status]').textContent"),
    'Viewing filtered results');
  assert.deepEqual((await rows(h)).filter((r) => r.match).map((r) => r.path), ['$.alpha.beta.gamma.needle']);

  // Clearing shows everything again, with the way to the match still open.
  await click(h, 'tree-search-clear');
  await waitPaths(h, ['$', '$.alpha', '$.alpha.beta', '$.alpha.beta.gamma', '$.alpha.beta.gamma.needle',
    '$.alpha.beta.gamma.other', '$.alpha.side', '$.list']);
  assert.equal(await h.driver.executeScript('return document.activeElement.dataset.testid'), 'tree-search-input');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=tree-search-status]').textContent"),
    'Viewing full document');

  // null matches the null value and the string holding it; ROOT matches the root's key.
  await keys(h, 'null');
  await waitFor(h, `return Array.from(document.querySelectorAll('.qn-tree-row.match')).map((el) => el.dataset.path).join() === '$.list[0],$.list[1]'`);
  await click(h, 'tree-search-clear');
  await keys(h, 'ROOT');
  await waitFor(h, `return Array.from(document.querySelectorAll('.qn-tree-row.match')).map((el) => el.dataset.path).join() === '$'`);

  // No match: no row at all, and the type reads undefined.
  await click(h, 'tree-search-clear');
  await keys(h, 'zzzz');
  await waitRowCount(h, 0);
  await waitFor(h, "return document.querySelector('[data-testid=tree-search-status]').textContent === 'No results found'");
  await pathBarMatches(h, /Type: undefined/);
  await click(h, 'tree-search-close');
  await waitFor(h, "return !document.querySelector('[data-testid=tree-search-bar]')");
  assert.equal((await state(h)).searchQuery, '');
  await waitFor(h, "return Number(document.querySelector('[data-testid=tree-rows]').dataset.rowCount) > 0");
});

test('the row menu copies values, paths and snippets to the clipboard', async (h) => {
  await showTree(h, String.raw`{"quote": "a\"b", "it's": 1.0, "arr": [false, null, true]}`);
  await waitPaths(h, ['$', '$.quote', "$['it\\'s']", '$.arr']);

  await copyFromMenu(h, '$.quote', 'value');
  assert.equal(await clipboard(h), 'a"b');
  assert.equal((await state(h)).selectedPath, '$.quote');
  await copyFromMenu(h, "$['it\\'s']", 'value');
  assert.equal(await clipboard(h), '1');
  await copyFromMenu(h, "$['it\\'s']", 'path');
  assert.equal(await clipboard(h), "$['it\\'s']");
  await select(h, '$.arr');
  await copyFromMenu(h, '$.arr[2]', 'snippet');
  assert.equal(await clipboard(h), '{\n  "2": true\n}');
  await copyFromMenu(h, '$', 'snippet');
  const rootSnippet = String.raw`{
  "root": {
    "quote": "a\"b",
    "it's": 1,
    "arr": [
      false,
      null,
      true
    ]
  }
}`;
  assert.equal(await clipboard(h), rootSnippet);
  assert.deepEqual(await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)')).map((t) => t.textContent)"), []);

  // A click outside closes the menu without copying.
  await h.driver.actions().contextClick(await row(h, '$.quote')).perform();
  const layer = await h.driver.findElement(By.css('[data-testid=tree-menu-layer]'));
  assert.equal(await layer.getAttribute('aria-label'), 'Close context menu');
  await layer.click();
  await waitFor(h, "return !document.querySelector('[data-testid=tree-context-menu]')");
  assert.equal(await clipboard(h), rootSnippet);
  await dismissToasts(h).catch(() => {});
});

test('the selection survives a visit to the Text tab; paths with dots and quotes stay apart', async (h) => {
  await showTree(h, `{"a.b": 1, "a": {"b": 2}, "it's": {"x": [0]}}`);
  await waitPaths(h, ['$', "$['a.b']", '$.a', "$['it\\'s']"]);
  await select(h, "$['a.b']");
  await select(h, '$.a');
  await select(h, '$.a.b');
  const highlighted = async () => (await rows(h)).filter((r) => r.selected).map((r) => r.path);
  assert.deepEqual(await highlighted(), ['$.a.b']);

  // The breadcrumb: steps for $, it's, x and [0]; a step selects its path and opens it.
  await select(h, "$['it\\'s']");
  await waitFor(h, "return document.querySelector('[data-testid=tree-breadcrumb]').textContent === \"$/it's\"");
  const crumbs = await h.driver.executeScript(`const n = document.querySelector('[data-testid=tree-breadcrumb]');
    return [n.getAttribute('aria-label'), Array.from(n.querySelectorAll('button')).map((b) => [b.textContent, b.dataset.path, b.getAttribute('aria-current')])]`);
  assert.deepEqual(crumbs, ['JSON path', [['$', '$', null], ["it's", "$['it\\'s']", 'location']]]);
  await keys(h, KEY.Down, KEY.Right, KEY.Down);
  await waitFor(h, "return window.__quillon.workspace.get().selectedPath === \"$['it\\\\'s'].x[0]\"");
  await waitFor(h, "return document.querySelector('[data-testid=tree-breadcrumb]').textContent === \"$/it's/x/[0]\"");
  await click(h, 'tab-text');
  await waitFor(h, "return !document.querySelector('[data-testid=tree-view]')");
  await click(h, 'tab-tree');
  await waitFor(h, "return document.querySelector('[data-testid=tree-view]')?.dataset.treeStatus === 'open'");
  // The tree starts closed again, so the selected row is not shown; the bar still names it.
  await waitPaths(h, ['$', "$['a.b']", '$.a', "$['it\\'s']"]);
  await pathBarMatches(h, /^Path: \$\['it\\'s'\]\.x\[0\]Type: object/);
  assert.deepEqual(await highlighted(), []);
  // The breadcrumb's x step opens the way to it.
  await (await h.driver.findElement(By.css('[data-testid=tree-breadcrumb] button[data-path="$[\'it\\\\\'s\'].x"]'))).click();
  await waitFor(h, "return window.__quillon.workspace.get().selectedPath === \"$['it\\\\'s'].x\"");
  await waitFor(h, "return document.querySelector('.qn-tree-row.selected')?.dataset.path === arguments[0]", 8000, "$['it\\'s'].x");
  assert.equal((await rowInfo(h, "$['it\\'s'].x")).expanded, 'true');
  await waitFor(h, "return Array.from(document.querySelectorAll('[data-testid=tree-row]')).some((el) => el.dataset.path === arguments[0])",
    8000, "$['it\\'s'].x[0]");
  await pathBarMatches(h, /Type: array/);
});

test('a new document keeps open the containers whose paths still exist', async (h) => {
  await showTree(h, '{"keep": {"inner": [1]}, "gone": {"x": 1}, "list": [{"a": 1}]}');
  await select(h, '$.keep');
  await select(h, '$.keep.inner');
  await select(h, '$.gone');
  await waitRowCount(h, 7);
  // Opening the search parses the text again: a new document, the same open containers.
  await h.driver.actions().keyDown(CTRL).sendKeys('f').keyUp(CTRL).perform();
  await waitFor(h, "return document.activeElement && document.activeElement.dataset.testid === 'tree-search-input'");
  await sleep(500);
  await waitPaths(h, ['$', '$.keep', '$.keep.inner', '$.keep.inner[0]', '$.gone', '$.gone.x', '$.list']);
  await click(h, 'tree-search-close');

  // Dual mode: each edit is parsed again and the view follows it.
  await h.driver.executeScript(
    "localStorage.setItem('json-viewer-dual-mode', 'true'); window.dispatchEvent(new Event('quillon-editor-prefs'))");
  try {
    await waitFor(h, "return document.querySelector('[data-testid=dual-view-pane] [data-testid=tree-view]')");
    // A view drawn in another place is a new view: it starts with the root open only.
    await waitPaths(h, ['$', '$.keep', '$.gone', '$.list']);
    await select(h, '$.keep');
    await select(h, '$.keep.inner');
    await select(h, '$.gone');
    await waitRowCount(h, 7);
    await setText(h, '{"keep": {"inner": [1, 2]}, "added": {"gone": {"x": 1}}, "list": [{"a": 1}]}');
    await waitPaths(h, ['$', '$.keep', '$.keep.inner', '$.keep.inner[0]', '$.keep.inner[1]', '$.added', '$.list']);
  } finally {
    await h.driver.executeScript(
      "localStorage.setItem('json-viewer-dual-mode', 'false'); window.dispatchEvent(new Event('quillon-editor-prefs'))");
  }
});

test('a null root shows the empty state under the button row; the search button opens the search', async (h) => {
  await showTree(h, ' null ');
  const shown = await h.driver.executeScript(`const v = document.querySelector('[data-testid=tree-view]');
    const search = v.querySelector('[data-testid=tree-search-button]');
    return { buttons: Array.from(v.querySelectorAll('.qn-tree-toolbar > button')).map((b) => b.textContent),
      search: [search.title, search.getAttribute('aria-label')], icon: !!search.querySelector('svg'),
      breadcrumb: !!v.querySelector('[data-testid=tree-breadcrumb]'), rows: !!v.querySelector('[role=tree]'),
      empty: v.querySelector('[data-testid=tree-empty]').innerText.trim() }`);
  assert.deepEqual(shown, {
    buttons: ['', 'Expand all', 'Collapse all'],
    search: ['Search tree (Ctrl+F)', 'Search JSON tree (Ctrl+F)'],
    icon: true,
    breadcrumb: false,
    rows: false,
    empty: 'Paste JSON to explore the tree\nUse Paste in the toolbar, drop a file, or load a sample. Core viewing stays in your browser.',
  });
  await click(h, 'tree-search-button');
  await waitFor(h, "return document.activeElement && document.activeElement.dataset.testid === 'tree-search-input'");
  await click(h, 'tree-search-close');
});

test('markup, scripts and right-to-left text in a document are shown as text', async (h) => {
  const doc = {
    html: '<img src=x onerror="window.__hit=1"><b>bold</b>',
    script: '<script>window.__hit=2</script>',
    rtl: '\u202eabc \u05e9\u05dc\u05d5\u05dd',
    '<i>key</i>': 'line one\n\n\tline two',
  };
  await showTree(h, JSON.stringify(doc));
  await waitRowCount(h, 5);
  const shown = await h.driver.executeScript(`const list = document.querySelector('[data-testid=tree-rows]');
    return { elements: list.querySelectorAll('img, b, i, script').length,
      texts: Array.from(list.querySelectorAll('[data-testid=tree-row]')).slice(1).map((el) => el.textContent) }`);
  assert.deepEqual(shown, {
    elements: 0,
    texts: [
      'html:"<img src=x onerror="window.__hit=1"><b>bold</b>"',
      'script:"<script>window.__hit=2</script>"',
      'rtl:"\u202eabc \u05e9\u05dc\u05d5\u05dd"',
      '<i>key</i>:"line one line two"',
    ],
  });
  assert.equal(await h.driver.executeScript('return window.__hit === undefined'), true);
  // Value colours and the selection follow the theme.
  await select(h, '$.html');
  const colours = () => h.driver.executeScript(`const row = document.querySelector('[data-testid=tree-row][data-path="$.html"]');
    return [getComputedStyle(row.querySelector('.qn-tree-value')).color, getComputedStyle(row).backgroundColor]`);
  assert.deepEqual(await colours(), ['rgb(21, 93, 252)', 'rgb(255, 251, 235)']);
  await h.driver.executeScript("document.documentElement.classList.add('dark')");
  try {
    assert.deepEqual(await colours(), ['rgb(81, 162, 255)', 'rgba(123, 51, 6, 0.2)']);
  } finally {
    await h.driver.executeScript("document.documentElement.classList.remove('dark')");
  }
});

await run(import.meta.url);
