// The structural diff in the real window: two documents and their differences, an
// invalid side, swap and clear, import of a YAML file and of a UTF-16 file into one side,
// exports through the save dialog, and nothing kept after leaving.
import assert from 'node:assert/strict';
import { By } from './lib/harness.mjs';
import { existsSync, readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { test, run } from './lib/harness.mjs';
import { chooseInDialog, click, dialogGone, dismissToasts, waitFor, waitForToast } from './workspace_support.mjs';
import { CTRL, clipboardText, editorLines, editorReady, expectPanelRows, expectShown, openScreen, panelRows, pasteIntoEditor, textOf } from './tool_support.mjs';

const LEFT = '[data-testid=diff-left-editor]';
const RIGHT = '[data-testid=diff-right-editor]';

const entries = (h) => panelRows(h, 'diff-entry');
const expectEntries = (h, expected) => expectPanelRows(h, 'diff-entry', expected);

async function openDiff(h) {
  await openScreen(h, '/json-diff', 'diff-screen');
  await editorReady(h, 'diff-left-editor');
  await editorReady(h, 'diff-right-editor');
}

test('two documents: the summary counts the differences and the panel lists them in walk order', async (h) => {
  await openDiff(h);
  await expectShown(h, 'diff-summary-text', 'No differences');
  await pasteIntoEditor(h, LEFT, '{"a":1,"b":[1,2],"c":{"d":true}}');
  await pasteIntoEditor(h, RIGHT, '{"a":2,"b":[1],"e":null}');
  await expectShown(h, 'diff-summary-text', '4 differences found');
  await expectEntries(h, [
    'a | Changed from 1 to 2',
    'b[1] | Removed: 2',
    'c | Removed: {"d":true}',
    'e | Added: null',
  ]);
  assert.match(await textOf(h, 'diff-summary'), /Removed.*Added.*Modified/);

  // The panel's header drags it taller (never past 600 px); its button collapses it.
  const listHeight = () => h.driver.executeScript("return document.querySelector('[data-testid=diff-list]').style.height");
  assert.equal(await listHeight(), '152px');
  const header = await h.driver.findElement(By.css('[data-testid=diff-header]'));
  const box = await header.getRect();
  const y = Math.round(box.y + box.height / 2);
  await h.driver.actions().move({ origin: header }).press().move({ x: Math.round(box.x + 40), y: y - 100 }).release().perform();
  assert.equal(await listHeight(), '252px');
  await click(h, 'diff-collapse');
  // The height is animated: the header's button stands still once the list is drawn 0 px tall.
  await waitFor(h, "return document.querySelector('[data-testid=diff-list]').getBoundingClientRect().height === 0");
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=diff-collapse]').title"), 'Expand');
  await click(h, 'diff-collapse');
  await waitFor(h, "return document.querySelector('[data-testid=diff-list]').style.height === '252px'");

  // Member order and the way a number is written make no difference.
  await pasteIntoEditor(h, LEFT, '{"b":1.0,"a":[2]}');
  await pasteIntoEditor(h, RIGHT, '{"a":[2e0],"b":1}');
  await expectShown(h, 'diff-summary-text', 'No differences');
  assert.equal(await textOf(h, 'diff-panel'), null);

  await pasteIntoEditor(h, LEFT, '0');
  await pasteIntoEditor(h, RIGHT, '1');
  await expectShown(h, 'diff-summary-text', '1 difference found');
  await expectEntries(h, ['(root) | Changed from 0 to 1']);

  // A long value is clamped in the list; clicking it copies the whole value.
  const long = 'x'.repeat(100);
  await pasteIntoEditor(h, RIGHT, `{"s":"${long}"}`);
  await expectShown(h, 'diff-summary-text', '1 difference found');
  await expectEntries(h, [`(root) | Changed from 0 to {"s":"${'x'.repeat(57)}…`]);
  await click(h, 'diff-clamped');
  await waitForToast(h, /^The whole value is on the clipboard$/);
  assert.equal(await clipboardText(h), `{"s":"${long}"}`);
  await dismissToasts(h);
  await pasteIntoEditor(h, RIGHT, '1');
  await expectShown(h, 'diff-summary-text', '1 difference found');

  // A typed edit that keeps the length is compared as typed, not as the text before it.
  await h.driver.executeScript(`document.querySelector(arguments[0] + ' textarea').focus()`, LEFT);
  await h.driver.actions().keyDown(CTRL).sendKeys('a').keyUp(CTRL).sendKeys('1').perform();
  await expectShown(h, 'diff-summary-text', 'No differences');
});

test('an invalid side is marked, hides the summary and the list, and cannot be formatted', async (h) => {
  await openDiff(h);
  await pasteIntoEditor(h, LEFT, '{"a":1}');
  await pasteIntoEditor(h, RIGHT, '{"a":');
  await expectShown(h, 'diff-right-invalid', 'Invalid JSON');
  assert.equal(await textOf(h, 'diff-left-invalid'), null);
  assert.equal(await textOf(h, 'diff-summary'), null);
  assert.equal(await textOf(h, 'diff-panel'), null);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=diff-right-format]').disabled"), true);
  await pasteIntoEditor(h, RIGHT, '{"a":5}');
  await expectShown(h, 'diff-summary-text', '1 difference found');
  assert.equal(await textOf(h, 'diff-right-invalid'), null);
  await click(h, 'diff-left-format');
  await h.driver.wait(async () => (await editorLines(h, 'diff-left-editor')) === '{\n  "a": 1\n}', 10000);
});

test('swap exchanges the sides and reverses the differences; Clear All empties both; leaving starts afresh', async (h) => {
  await openDiff(h);
  await pasteIntoEditor(h, LEFT, '{"a":null,"x":1}');
  await pasteIntoEditor(h, RIGHT, '{"a":5,"x":2}');
  await expectEntries(h, ['a | Added: 5', 'x | Changed from 1 to 2']);
  await click(h, 'diff-swap');
  await waitForToast(h, /^Panels swapped$/);
  await expectEntries(h, ['a | Removed: 5', 'x | Changed from 2 to 1']);
  assert.equal(await editorLines(h, 'diff-left-editor'), '{"a":5,"x":2}');
  await dismissToasts(h);
  await click(h, 'diff-clear');
  await waitForToast(h, /^Both panels cleared$/);
  await expectShown(h, 'diff-summary-text', 'No differences');

  await pasteIntoEditor(h, LEFT, '[1]');
  await expectShown(h, 'diff-summary-text', '1 difference found');
  await openDiff(h);
  await expectShown(h, 'diff-summary-text', 'No differences');
  assert.equal(await editorLines(h, 'diff-left-editor'), '');
});

// The chooser hands over a file the way the page's file field does.
function chooseFile(h, side, name, text) {
  return h.driver.executeScript(
    `const input = document.querySelector('[data-testid="diff-import-' + arguments[0] + '-input"]');
     const files = new DataTransfer();
     files.items.add(new File([arguments[2]], arguments[1]));
     input.files = files.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    side,
    name,
    text,
  );
}

async function saveTo(h, target) {
  await chooseInDialog(h, 'Save', target);
  await dialogGone(h, 'Save');
  for (let i = 0; i < 50 && !existsSync(target); i++) await sleep(100);
}

test('a YAML file imports into one side as JSON; exports go through the save dialog', async (h) => {
  await openDiff(h);
  await click(h, 'diff-export-right');
  await click(h, 'diff-export-right-json');
  await waitForToast(h, /^Please add JSON first in the right panel!$/);
  assert.notEqual(await textOf(h, 'diff-export-right-menu'), null);
  await dismissToasts(h);

  await chooseFile(h, 'right', 'data.yaml', 'name: Ada\ntags:\n  - x\n');
  await waitFor(h, "return document.querySelector('[data-testid=diff-right-editor]').textContent.includes('Ada')");
  await expectShown(h, 'diff-summary-text', '2 differences found');
  await expectEntries(h, ['name | Added: "Ada"', 'tags | Added: ["x"]']);
  assert.equal(await editorLines(h, 'diff-left-editor'), '');

  // A byte-order mark says how a file is written: here UTF-16, big end first.
  const utf16 = [0xfe, 0xff, ...[...'{"name":"Zoë","tags":["x"]}'].flatMap((c) => [c.charCodeAt(0) >> 8, c.charCodeAt(0) & 0xff])];
  await h.driver.executeScript(
    `const input = document.querySelector('[data-testid="diff-import-left-input"]');
     const files = new DataTransfer();
     files.items.add(new File([new Uint8Array(arguments[0])], 'utf16.json'));
     input.files = files.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    utf16,
  );
  await expectEntries(h, ['name | Changed from "Zoë" to "Ada"']);

  await pasteIntoEditor(h, LEFT, '{"a":[1,2]}');
  await click(h, 'diff-export-left');
  await click(h, 'diff-export-left-json');
  const json = h.file('left.json');
  await saveTo(h, json);
  const written = readFileSync(json, 'utf8');
  assert.deepEqual(JSON.parse(written), { a: [1, 2] });
  assert.match(written, /^\{\n {2}"a": /);
  await waitFor(h, "return !document.querySelector('[data-testid=diff-export-left-menu]')");

  // A side of 256 KiB or more is held by the host, which writes it from its own copy.
  const big = `{"rows": [${Array.from({ length: 30000 }, (_, i) => `"r${i}"`).join(', ')}]}`;
  await chooseFile(h, 'left', 'big.json', big);
  await expectShown(h, 'diff-summary-text', '3 differences found');
  await click(h, 'diff-export-left');
  await click(h, 'diff-export-left-txt');
  const bigTxt = h.file('big.txt');
  await saveTo(h, bigTxt);
  for (let i = 0; i < 50 && readFileSync(bigTxt, 'utf8').length < big.length; i++) await sleep(100);
  assert.equal(readFileSync(bigTxt, 'utf8'), big);
  await waitFor(h, "return !document.querySelector('[data-testid=diff-export-left-menu]')");

  await pasteIntoEditor(h, LEFT, '{"a": [1,');
  await expectShown(h, 'diff-left-invalid', 'Invalid JSON');
  await click(h, 'diff-export-left');
  await click(h, 'diff-export-left-txt');
  const txt = h.file('left.txt');
  await saveTo(h, txt);
  assert.equal(readFileSync(txt, 'utf8'), '{"a": [1,');
});

await run(import.meta.url);
