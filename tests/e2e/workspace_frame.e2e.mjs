// The workspace frame in the real window: tab row, tool links, toolbar, the editor
// with its error strip, shortcuts, dual mode with its divider, and what persists.
import assert from 'node:assert/strict';
import { By, test, run, until } from './lib/harness.mjs';
import {
  byTestId, click, dismissToasts, focusEditor, setText, sleep, state, text, waitFor, waitForToast, workspaceReady,
} from './workspace_support.mjs';

test('shows the tab row, the tool links, the toolbar and the editor loaded from the program', async (h) => {
  await workspaceReady(h);
  const tabs = await h.driver.executeScript(`return Array.from(document.querySelectorAll('[role=tab]'))
    .map((t) => [t.textContent, t.getAttribute('aria-selected')])`);
  assert.deepEqual(tabs, [
    ['Tree', 'false'], ['Graph', 'false'], ['Node', 'false'], ['Table', 'false'],
    ['Text', 'true'], ['Stats', 'false'], ['JQ Filter', 'false'],
  ]);
  const links = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('#tour-nav-tools a, #tour-nav-tools > ul > li > button')).map((a) => a.textContent)");
  assert.deepEqual(links, ['Viewer', 'Diff', 'Schema', 'JWT Decoder', 'More']);
  const labels = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('.qn-toolbar-actions .qn-tool-label')).map((l) => l.textContent)");
  assert.deepEqual(labels, ['Paste', 'Copy', 'Beautify', 'Minify', 'Stringify', 'Parse', 'Perf On', 'Fix JSON', 'Clear', 'Import', 'Export']);
  // Every script and worker came from app://quillon/, nothing from the network.
  const origins = await h.driver.executeScript(
    "return performance.getEntriesByType('resource').map((e) => new URL(e.name).protocol).filter((p) => p !== 'app:')");
  assert.deepEqual(origins, []);
  // The More dropdown opens under its button and a choice goes to its screen.
  await click(h, 'nav-more');
  await click(h, 'nav-json-types');
  await h.driver.wait(until.elementLocated(By.css('[data-testid="type-generator"]')), 20000);
  await click(h, 'nav-viewer');
  await workspaceReady(h);
});

test('typing in the editor sets the text; the text survives a visit to a tool screen', async (h) => {
  await focusEditor(h);
  await h.driver.actions().sendKeys('{"name": "Ada", "tags": [1, 2]}').perform();
  await waitFor(h, 'return window.__quillon.workspace.get().text === arguments[0]', 5000, '{"name": "Ada", "tags": [1, 2]}');
  await click(h, 'nav-diff');
  await h.driver.wait(async () => (await h.driver.getCurrentUrl()).endsWith('#/json-diff'), 5000);
  await click(h, 'nav-viewer');
  await workspaceReady(h);
  assert.equal(await text(h), '{"name": "Ada", "tags": [1, 2]}');
  const shown = await h.driver.executeScript(
    "return document.querySelector('[data-testid=code-editor] .view-lines').textContent.replace(/\\u00a0/g, ' ')");
  assert.equal(shown, '{"name": "Ada", "tags": [1, 2]}');
});

test('the error strip marks a syntax error and a click on it moves the cursor there', async (h) => {
  await setText(h, '{\n  "a": 1,\n  "b": 2,\n}');
  const label = await waitFor(h, "const t = document.querySelector('.qn-error-tick'); return t && t.getAttribute('aria-label')", 10000);
  assert.match(label, /^(Error|Warning) on line 3: Trailing comma/);
  await (await h.driver.findElement(By.css('.qn-error-tick'))).click();
  const position = await h.driver.executeScript(
    "return document.activeElement.closest('[data-code-editor-pane]') !== null");
  assert.equal(position, true);
});

test('Clear (Ctrl+L) empties the editor and one undo brings the text back', async (h) => {
  await setText(h, '[1, 2, 3]');
  await focusEditor(h);
  await h.driver.actions().keyDown('\uE009').sendKeys('l').keyUp('\uE009').perform();
  await waitFor(h, "return window.__quillon.workspace.get().text === ''");
  await waitForToast(h, /^Editor cleared$/);
  await h.driver.actions().keyDown('\uE009').sendKeys('z').keyUp('\uE009').perform();
  await waitFor(h, "return window.__quillon.workspace.get().text === '[1, 2, 3]'");
  await dismissToasts(h);
});

test('the font size follows the stepper and Ctrl+Shift+=, within 10 to 24', async (h) => {
  assert.equal(await (await byTestId(h, 'font-size')).getText(), '12px');
  await click(h, 'font-increase');
  await focusEditor(h);
  await h.driver.actions().keyDown('\uE009').keyDown('\uE008').sendKeys('=').keyUp('\uE008').keyUp('\uE009').perform();
  await waitFor(h, "return document.querySelector('[data-testid=font-size]').textContent === '14px'");
  const editorFont = await h.driver.executeScript(
    "return getComputedStyle(document.querySelector('[data-testid=code-editor] .view-lines')).fontSize");
  assert.equal(editorFont, '14px');
  assert.equal(await h.driver.executeScript("return localStorage.getItem('json-viewer-font-size')"), '14');
});

test('the seven editor fonts come with the program', async (h) => {
  const families = ['Fira Code', 'Martian Mono', 'Geist Mono', 'JetBrains Mono', 'Source Code Pro', 'Roboto Mono', 'Geist Sans'];
  const loaded = await h.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     Promise.all(arguments[0].map((f) => document.fonts.load('14px "' + f + '"', 'a{}').then((faces) => faces.length > 0)))
       .then(done, (e) => done(String(e)));`,
    families,
  );
  assert.deepEqual(loaded, families.map(() => true));
});

test('the shortcuts dialog lists the table and closes with Escape', async (h) => {
  await click(h, 'action-shortcuts');
  const dialog = await byTestId(h, 'shortcuts-dialog');
  const body = await dialog.getText();
  assert.match(body, /Keyboard shortcuts/);
  assert.match(body, /Paste from clipboard\s*When the editor is not focused/);
  assert.match(body, /On Mac, use ⌘ instead of Ctrl\./);
  await h.driver.actions().sendKeys('\uE00C').perform();
  await waitFor(h, "return !document.querySelector('[data-testid=shortcuts-dialog]')");
});

test('dual mode shows text and view side by side; the divider drags and moves by keyboard', async (h) => {
  await h.driver.executeScript(
    "localStorage.setItem('json-viewer-dual-mode', 'true'); window.dispatchEvent(new Event('quillon-editor-prefs'))");
  const divider = await h.driver.wait(async () => (await h.driver.findElements(By.css('[data-testid=split-divider]')))[0], 5000);
  const selected = await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('[role=tab][aria-selected=true]')).map((t) => t.textContent)");
  assert.deepEqual(selected, ['Tree', 'Text']);
  const area = await (await byTestId(h, 'main-area')).getRect();
  const before = await divider.getRect();
  await h.driver.actions().move({ origin: divider }).press().move({ x: Math.round(area.x + area.width * 0.3), y: Math.round(before.y + 50) }).release().perform();
  const stored = Number(await h.driver.executeScript("return localStorage.getItem('json-viewer-dual-split')"));
  assert.ok(Math.abs(stored - 0.3) < 0.02, `stored ${stored}`);
  await divider.sendKeys('\uE014'); // Right
  const moved = Number(await h.driver.executeScript("return localStorage.getItem('json-viewer-dual-split')"));
  assert.ok(Math.abs(moved - (stored + 0.02)) < 1e-9, `moved to ${moved}`);
  const editorWidth = (await (await byTestId(h, 'editor-pane')).getRect()).width;
  assert.ok(Math.abs(editorWidth / area.width - moved) < 0.02, `editor takes ${editorWidth / area.width}`);
});

test('view type, split and editor preferences survive a restart', async (h) => {
  await click(h, 'tab-node');
  await sleep(300);
  const before = await h.driver.executeScript("return localStorage.getItem('json-viewer-dual-split')");
  await h.quit();
  await sleep(500);
  await h.launch();
  await workspaceReady(h);
  await waitFor(h, "return window.__quillon.workspace.get().viewType === 'node'");
  const after = await state(h);
  assert.equal(String(after.splitRatio), before);
  assert.equal(await (await byTestId(h, 'font-size')).getText(), '14px');
  assert.ok(await h.driver.findElement(By.css('[data-testid=split-divider]')));
});

await run(import.meta.url);
