// The text actions, Fix and the validation check in the real window, answered by the core.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, dismissToasts, focusEditor, setText, sleep, state, text, waitFor, waitForToast, workspaceReady } from './workspace_support.mjs';

const CTRL = '\uE009';
const SHIFT = '\uE008';

async function expectText(h, expected) {
  await waitFor(h, 'return window.__quillon.workspace.get().text === arguments[0]', 8000, expected);
}

test('pasting JSON from the clipboard with Ctrl+V outside the editor replaces the text', async (h) => {
  await workspaceReady(h);
  await h.driver.executeAsyncScript(
    'const done = arguments[0]; navigator.clipboard.writeText(\'{"pasted": [1, 2]}\').then(() => done(true), () => done(false))');
  await setText(h, 'old');
  await h.driver.executeScript('document.activeElement && document.activeElement.blur()');
  await h.driver.actions().keyDown(CTRL).sendKeys('v').keyUp(CTRL).perform();
  await expectText(h, '{"pasted": [1, 2]}');
});

test('Beautify, Minify, Stringify and Parse rewrite the text; Parse of an object says so', async (h) => {
  await setText(h, '{"b": 1.50, "a": [true, null]}');
  await click(h, 'action-beautify');
  await expectText(h, '{\n  "b": 1.5,\n  "a": [\n    true,\n    null\n  ]\n}');
  await click(h, 'action-minify');
  await expectText(h, '{"b":1.5,"a":[true,null]}');
  await click(h, 'action-stringify');
  await expectText(h, '"{\\"b\\":1.5,\\"a\\":[true,null]}"');
  await click(h, 'action-parse');
  await expectText(h, '{"b":1.5,"a":[true,null]}');
  await click(h, 'action-parse');
  await waitForToast(h, /^JSON is already parsed — it is not a string\.$/);
  await dismissToasts(h);
});

test('the shortcuts run the actions while the editor has the focus', async (h) => {
  await setText(h, '[1,2]');
  await focusEditor(h);
  await h.driver.actions().keyDown(CTRL).keyDown(SHIFT).sendKeys('b').keyUp(SHIFT).keyUp(CTRL).perform();
  await expectText(h, '[\n  1,\n  2\n]');
  await h.driver.actions().keyDown(CTRL).keyDown(SHIFT).sendKeys('m').keyUp(SHIFT).keyUp(CTRL).perform();
  await expectText(h, '[1,2]');
});

test('invalid JSON: Beautify offers the fix, and the fix repairs the text', async (h) => {
  await setText(h, "{name: 'Ada', age: 36,}");
  await click(h, 'action-beautify');
  const notice = await waitForToast(h, /^Invalid JSON: /);
  assert.match(notice, /Click here to auto-fix →/);
  await click(h, 'auto-fix-button');
  await expectText(h, '{\n  "name": "Ada",\n  "age": 36\n}');
  await dismissToasts(h);
});

test('Fix: already valid, partial and impossible repairs say so', async (h) => {
  await setText(h, '{"ok": true}');
  await click(h, 'action-fix');
  await waitForToast(h, /^JSON is already valid!$/);
  assert.equal(await text(h), '{"ok": true}');
  await dismissToasts(h);

  // What the engine makes of this is its own; the screen must end in one of the three outcomes.
  await setText(h, '  {"a": @@@');
  await click(h, 'action-fix');
  const outcome = await waitFor(h, `const s = window.__quillon.workspace.get();
    const shown = Array.from(document.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)')).map((t) => t.textContent);
    if (s.fixing) return null;
    if (shown.includes('Partial fix applied. Some errors may remain.')) return 'partial';
    if (shown.includes('Could not fix JSON automatically.')) return 'failed';
    return s.text !== '  {"a": @@@' ? 'fixed' : null;`);
  assert.ok(['partial', 'failed', 'fixed'].includes(outcome));
  await dismissToasts(h);
  assert.equal((await state(h)).fixing, false);
});

test('Clear empties the editor; Copy of blank text asks for JSON first', async (h) => {
  await setText(h, '[1]');
  await click(h, 'action-clear');
  await expectText(h, '');
  await click(h, 'action-copy');
  await waitForToast(h, /^Please add JSON first!$/);
  await dismissToasts(h);
});

test('the validation check warns about depth and announces markup once', async (h) => {
  const deep = '['.repeat(65) + '1' + ']'.repeat(65);
  await setText(h, deep);
  await waitForToast(h, /^JSON nesting exceeds 64 levels Please check your JSON and try again\. Or use the JSON Fixer to fix your JSON\.$/);
  await dismissToasts(h);
  await setText(h, '{"html": "<script>alert(1)</script>"}');
  await waitForToast(h, /^JSON contains strings that resemble HTML or scripts\./);
  await dismissToasts(h);
  await setText(h, '{"html": "<script>alert(2)</script>"}');
  await sleep(1200);
  assert.deepEqual(await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)')).map((t) => t.textContent)"), []);
});

test('opening a view parses in the host and shows the status line; invalid text keeps the Text tab', async (h) => {
  await setText(h, '{"a": [1, 2, 3]}');
  await click(h, 'tab-table');
  await waitFor(h, "return window.__quillon.workspace.get().activeTab === 'viewer'");
  const status = await waitFor(h, "const s = document.querySelector('[data-testid=parse-status]'); return s && s.textContent");
  assert.match(status, /^Last parse duration: \d+ms$/);
  const id = await h.driver.executeScript("return document.querySelector('[data-testid=view-area]').dataset.documentId");
  assert.ok(Number(id) > 0);
  await click(h, 'tab-text');
  await setText(h, '{"a": ');
  await click(h, 'tab-graph');
  await waitForToast(h, /^Invalid JSON: /);
  assert.equal((await state(h)).activeTab, 'text');
  await dismissToasts(h);
});

await run(import.meta.url);
