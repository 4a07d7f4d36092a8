// The table view in the real window: each table form on a fixture, both banners,
// nested tables opened and closed by click, the clamp by keyboard and by click,
// collapsed deep arrays, and a big root grid drawn in windows with its header in place.
import assert from 'node:assert/strict';
import { By, test, run } from './lib/harness.mjs';
import { click, setText, waitFor, workspaceReady } from './workspace_support.mjs';

const KEY = { Tab: '\uE004', Enter: '\uE007' };

async function showTable(h, json) {
  const before = await h.driver.executeScript('const d = window.__quillon.workspace.get().document; return d ? d.id : null');
  await click(h, 'tab-text');
  await setText(h, json);
  await click(h, 'tab-table');
  // The new text's document, drawn: not the last one's tables.
  await waitFor(h, `const s = window.__quillon.workspace.get();
    const v = document.querySelector('[data-testid=table-view]');
    return s.activeTab === 'viewer' && s.viewType === 'table' && s.document && s.document.id !== arguments[0]
      && v && v.dataset.tableStatus === 'open' && v.dataset.documentId === String(s.document.id)
      && !document.querySelector('[data-testid=table-loading]')`, 10000, before);
}

function banner(h) {
  return h.driver.executeScript("return document.querySelector('[data-testid=table-banner]').textContent");
}

/** The table at `path`: its form, header and rows as the user reads them (cells' own text, nested tables left out). */
function table(h, path) {
  return h.driver.executeScript(`const t = document.querySelector('[data-testid=table][data-path="' + arguments[0] + '"]');
    if (!t) return null;
    const own = (row) => Array.from(row.children).map((cell) => {
      const nested = cell.querySelector('.qn-table-nested');
      if (nested) return nested.querySelector('.qn-table-toggle').textContent + (nested.querySelector('[data-testid=table], [data-testid=table-collapsed]') ? ' open' : '');
      return cell.textContent;
    });
    const rows = Array.from(t.querySelectorAll(':scope > .qn-table-row:not(.qn-table-head), :scope > .qn-table-extent > .qn-table-row'))
      .sort((a, b) => Number(a.dataset.index ?? 1e9) - Number(b.dataset.index ?? 1e9));
    return { form: t.dataset.form, head: own(t.querySelector(':scope > .qn-table-head')), rows: rows.map(own) };`, path);
}

async function waitTable(h, path, check) {
  return waitFor(h, `const t = document.querySelector('[data-testid=table][data-path="' + arguments[0] + '"]');
    return t && !t.querySelector('.qn-table-row-stale, .qn-table-row-pending') && (${check})(t)`, 8000, path);
}

function toggle(h, path) {
  return h.driver.findElement(By.css(`[data-testid=table-toggle][data-path="${path}"]`));
}

test('a grid over the key union, with the first banner and "—" for missing keys', async (h) => {
  await workspaceReady(h);
  await showTable(h, '[{"a": 1, "b": "x"}, {"b": true, "c": null}, {"a": 2.50}]');
  assert.equal(await banner(h),
    'Readability view — 3 columns are the union of keys across 3 rows. Missing keys show as —. Strings longer than 48 characters are clamped; hover, click, or focus a truncated cell or use Text view for the full value.');
  await waitTable(h, '$', "(t) => t.querySelectorAll('[role=row]').length === 4");
  assert.deepEqual(await table(h, '$'), {
    form: 'grid',
    head: ['#', 'a', 'b', 'c'],
    rows: [['0', '1', '"x"', '—'], ['1', '—', 'true', 'null'], ['2', '2.5', '—', '—']],
  });
  await showTable(h, '[{"only": 1}]');
  assert.match(await banner(h), /^Readability view — 1 column are the union of keys across 1 row\./);
});

test('objects and lists; nested tables open by depth and flip by click', async (h) => {
  await workspaceReady(h);
  await showTable(h, '{"name": "n", "mixed": [{"a": 1}, 2], "e": {}, "deep": {"x": {"y": {"z": 1}}}}');
  assert.equal(await banner(h),
    'Table view is a readability projection of nested JSON. Long strings are clamped to 48 characters (2 lines); hover, click, or focus a truncated cell for the full value. Text view has the full document.');
  await waitTable(h, '$.deep.x', '() => true');
  const root = await table(h, '$');
  assert.equal(root.form, 'object');
  assert.deepEqual(root.head, ['Key', 'Value']);
  assert.deepEqual(root.rows, [['name', '"n"'], ['mixed', '[2] open'], ['e', '{0} open'], ['deep', '{1} open']]);
  // A mixed array is an index/value list; an empty object shows "{ }".
  assert.deepEqual(await table(h, '$.mixed'), { form: 'list', head: ['#', 'Value'], rows: [['0', '{1} open'], ['1', '2']] });
  assert.deepEqual((await table(h, '$.e')).rows, [['{ }']]);
  // Three tables deep: closed at first; a click opens it, another closes it.
  assert.deepEqual((await table(h, '$.deep.x')).rows, [['y', '{1}']]);
  await toggle(h, '$.deep.x.y').click();
  await waitTable(h, '$.deep.x.y', '() => true');
  assert.deepEqual((await table(h, '$.deep.x.y')).rows, [['z', '1']]);
  await toggle(h, '$.deep.x.y').click();
  await waitFor(h, "return !document.querySelector('[data-testid=table][data-path=\"$.deep.x.y\"]')");
  // The root's nested value closes on one click.
  await toggle(h, '$.deep').click();
  await waitFor(h, "return !document.querySelector('[data-testid=table][data-path=\"$.deep\"]')");
  assert.equal(await toggle(h, '$.deep').getAttribute('aria-expanded'), 'false');
});

test('a long string is clamped with its badge and expands by keyboard and by click', async (h) => {
  await workspaceReady(h);
  const s48 = 'x'.repeat(48);
  const s49 = 'y'.repeat(49);
  await showTable(h, JSON.stringify({ short: s48, long: s49 }));
  await waitTable(h, '$', "(t) => t.querySelectorAll('[role=row]').length === 3");
  const clamped = await h.driver.executeScript(`return Array.from(document.querySelectorAll('[data-testid=table-clamped]')).map((b) => ({
    text: b.textContent, title: b.title, label: b.getAttribute('aria-label'),
    badge: b.parentElement.querySelector('[data-testid=table-badge]').textContent,
    tip: b.parentElement.querySelector('[data-testid=table-badge]').title }))`);
  assert.deepEqual(clamped, [{
    text: `"${s49}"`, title: s49, label: 'Show full value', badge: 'truncated · 49 chars',
    tip: 'Full string is 49 characters. Clamped to 48 characters for readability.',
  }]);
  const state = () => h.driver.executeScript(`const b = document.querySelector('[data-testid=table-clamped]');
    return [b.getAttribute('aria-label'), !!b.parentElement.querySelector('[data-testid=table-badge]'), document.activeElement === b]`);
  // Focus by keyboard expands; a key press on the focused button collapses it; leaving collapses.
  await h.driver.executeScript("document.querySelector('[data-testid=table-toggle], .qn-table-view').focus()");
  await h.driver.executeScript("document.querySelector('[data-testid=table-clamped]').focus()");
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Hide full value'");
  assert.deepEqual(await state(), ['Hide full value', false, true]);
  await h.driver.actions().sendKeys(KEY.Enter).perform();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Show full value'");
  await h.driver.actions().sendKeys(KEY.Enter).perform();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Hide full value'");
  await h.driver.actions().sendKeys(KEY.Tab).perform();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Show full value'");
  // A click when it lacks the focus expands; a second click collapses.
  await h.driver.findElement(By.css('[data-testid=table-clamped]')).click();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Hide full value'");
  await h.driver.findElement(By.css('[data-testid=table-clamped]')).click();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getAttribute('aria-label') === 'Show full value'");
  assert.deepEqual(await state(), ['Show full value', true, true]);

  // A string of many lines shows two of them until it is expanded.
  await showTable(h, JSON.stringify({ long: 'many words '.repeat(150) }));
  await waitTable(h, '$', "(t) => t.querySelector('[data-testid=table-clamped]')");
  const height = () => h.driver.executeScript("return document.querySelector('[data-testid=table-clamped]').getBoundingClientRect().height");
  assert.ok((await height()) <= 44, `clamped to ${await height()} px`);
  await h.driver.findElement(By.css('[data-testid=table-clamped]')).click();
  await waitFor(h, "return document.querySelector('[data-testid=table-clamped]').getBoundingClientRect().height > 60");
});

test('deep big arrays start collapsed; a primitive root shows under the second banner', async (h) => {
  await workspaceReady(h);
  const records = Array.from({ length: 100 }, (_, i) => ({ i }));
  const numbers = Array.from({ length: 45 }, (_, i) => i);
  await showTable(h, JSON.stringify({ o: { records, numbers } }));
  await waitFor(h, "return document.querySelector('[data-testid=table-collapsed]')");
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=table-collapsed]').textContent"), '[100 rows]');
  await waitTable(h, '$.o.numbers', "(t) => t.querySelector('[data-testid=table-limited]')");
  let list = await table(h, '$.o.numbers');
  assert.equal(list.rows.length, 41);
  assert.deepEqual(list.rows[39], ['39', '39']);
  assert.deepEqual(list.rows[40], ['Showing first 40 of 45 rows. Collapsed for readability — not the full array.', '+5 more']);
  await click(h, 'table-show-more');
  await waitTable(h, '$.o.numbers', "(t) => !t.querySelector('[data-testid=table-limited]') && t.querySelectorAll('[role=row]').length === 46");
  list = await table(h, '$.o.numbers');
  assert.deepEqual(list.rows[44], ['44', '44']);

  await click(h, 'table-collapsed');
  await waitTable(h, '$.o.records', "(t) => t.dataset.rows === '100' && t.querySelector('.qn-table-extent .qn-table-row:not(.qn-table-row-stale) [role=cell]')");
  // A grid of 80 rows or more is windowed in its own box: not every row is drawn.
  const drawn = await h.driver.executeScript(
    "return document.querySelector('[data-testid=table][data-path=\"$.o.records\"]').querySelectorAll('.qn-table-extent > .qn-table-row').length");
  assert.ok(drawn > 0 && drawn < 100, `drawn ${drawn}`);

  await showTable(h, '"lone"');
  assert.match(await banner(h), /^Table view is a readability projection/);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=table-value]').textContent"), '"lone"');
});

test('a big root grid scrolls in windows with its header in place; wide grids cap their columns', async (h) => {
  await workspaceReady(h);
  const rows = Array.from({ length: 5000 }, (_, i) => ({ id: i, name: `row ${i}` }));
  await showTable(h, JSON.stringify(rows));
  await waitTable(h, '$', "(t) => t.querySelector('.qn-table-extent .qn-table-row [role=cell]')");
  const box = () => h.driver.executeScript(`const box = document.querySelector('[data-testid=table-box]');
    const head = box.querySelector('.qn-table-head').getBoundingClientRect();
    const indices = Array.from(box.querySelectorAll('.qn-table-extent > .qn-table-row')).map((r) => Number(r.dataset.index));
    return { headTop: Math.round(head.top - box.getBoundingClientRect().top), first: Math.min(...indices), last: Math.max(...indices), drawn: indices.length };`);
  const before = await box();
  assert.equal(before.first, 0);
  assert.ok(before.drawn < 80, `drawn ${before.drawn}`);
  // Scrolled to the end again on every look: rows measured on the way may move the end.
  await waitFor(h, `const b = document.querySelector('[data-testid=table-box]'); b.scrollTop = b.scrollHeight;
    const t = document.querySelector('[data-testid=table][data-path="$"]');
    return Array.from(t.querySelectorAll('.qn-table-extent > .qn-table-row')).some((r) => r.dataset.index === '4999' && r.querySelector('[role=cell]').textContent === '4999')`);
  const after = await box();
  assert.equal(after.headTop, 0);
  assert.equal(after.last, 4999);
  assert.ok(after.drawn < 80, `drawn ${after.drawn}`);
  // Plain rows are one line high, index included.
  assert.equal(await h.driver.executeScript(
    "return document.querySelector('[data-testid=table-box] .qn-table-extent > .qn-table-row').offsetHeight"), 32);

  const wide = [Object.fromEntries(Array.from({ length: 120 }, (_, c) => [`k${c}`, c]))];
  await showTable(h, JSON.stringify(wide));
  await waitTable(h, '$', "(t) => t.querySelector('[data-testid=table-more-columns]')");
  const head = await table(h, '$');
  assert.equal(head.head.length, 52);
  assert.equal(head.head[50], 'k49');
  assert.equal(head.head[51], '+70 columns');
  await click(h, 'table-more-columns');
  await h.driver.executeScript("const b = document.querySelector('[data-testid=table-box]'); b.scrollLeft = b.scrollWidth");
  await waitFor(h, `const t = document.querySelector('[data-testid=table][data-path="$"]');
    return Array.from(t.querySelectorAll('.qn-table-head [role=columnheader]')).some((c) => c.textContent === 'k119')
      && Array.from(t.querySelectorAll('.qn-table-row:not(.qn-table-head):not(.qn-table-row-stale) [role=cell]')).some((c) => c.textContent === '119')`);
});

test('nested tables in the rows of a big grid fill in a few calls; drawn rows never overlap', async (h) => {
  await workspaceReady(h);
  // Shaped like a page of posts: each row holds three nested objects (open by default).
  const statuses = Array.from({ length: 100 }, (_, i) => ({
    id: i,
    text: `post ${i}`,
    user: Object.fromEntries(Array.from({ length: 5 + (i % 7) }, (_, k) => [`field${k}`, `value ${i}.${k}`])),
    entities: { hashtags: [], urls: [{ url: `u${i}` }] },
    metadata: { lang: 'ja', rank: i },
  }));
  await click(h, 'tab-text');
  await setText(h, JSON.stringify({ statuses, count: 100 }));
  // Every table call of the page from here on is counted.
  await h.driver.executeScript(`window.__tableCalls = 0;
    if (!window.__fetchCounted) {
      window.__fetchCounted = true;
      const plain = window.fetch;
      window.fetch = (input, init) => { if (String(input).startsWith('core/table_')) window.__tableCalls++; return plain(input, init); };
    }`);
  await click(h, 'tab-table');
  const filled = `const grid = document.querySelector('[data-testid=table][data-path="$.statuses"]');
    if (!grid || grid.querySelector('.qn-table-row-pending, .qn-table-row-stale, [data-testid=table-loading]')) return false;
    const view = grid.closest('[data-testid=table-box]').getBoundingClientRect();
    const rows = Array.from(grid.querySelectorAll(':scope > .qn-table-extent > .qn-table-row'));
    const shown = rows.filter((row) => { const r = row.getBoundingClientRect(); return r.bottom > view.top && r.top < view.bottom; });
    return shown.length > 1 && shown.every((row) => row.querySelectorAll('[data-testid=table]').length === 3);`;
  await waitFor(h, filled, 20000);
  const calls = await h.driver.executeScript('return window.__tableCalls');
  // Asked one table at a time, the drawn rows' 60 or more nested tables took two calls each.
  assert.ok(calls <= 12, `${calls} table calls`);

  const overlaps = `const grid = document.querySelector('[data-testid=table][data-path="$.statuses"]');
    const rows = Array.from(grid.querySelectorAll(':scope > .qn-table-extent > .qn-table-row'));
    const out = [];
    for (let k = 1; k < rows.length; k++) {
      const above = rows[k - 1].getBoundingClientRect();
      const below = rows[k].getBoundingClientRect();
      if (Number(rows[k].dataset.index) !== Number(rows[k - 1].dataset.index) + 1 || Math.abs(above.bottom - below.top) > 0.5)
        out.push([rows[k - 1].dataset.index, above.bottom, rows[k].dataset.index, below.top]);
    }
    return out;`;
  assert.deepEqual(await h.driver.executeScript(overlaps), []);
  // At the end (scrolled there again on every look: rows measured on the way move it), the rows stack the same way.
  await waitFor(h, `const b = document.querySelector('[data-testid=table][data-path="$.statuses"]').closest('[data-testid=table-box]');
    b.scrollTop = b.scrollHeight;
    ${filled.replace('shown.length > 1', "shown.length > 1 && rows[rows.length - 1].dataset.index === '99'")}`, 20000);
  assert.deepEqual(await h.driver.executeScript(overlaps), []);
});

await run(import.meta.url);
