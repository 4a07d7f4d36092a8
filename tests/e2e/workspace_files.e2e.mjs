// Files in the real window: the launch file, the File menu, Save and Save As with the
// title following the file, Save on a converted file, and the exports.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { test, run } from './lib/harness.mjs';
import {
  chooseInDialog, click, dialogGone, dismissToasts, focusEditor, setText, sleep, text, waitFor, waitForToast, windowTitle, workspaceReady,
} from './workspace_support.mjs';
import { Key } from 'selenium-webdriver';

const CTRL = '\uE009';
const YAML = 'name: Ada\nlanguages:\n  - en\n  - fr\n';
let yamlPath;

async function titleIs(h, expected) {
  for (let i = 0; i < 50; i++) {
    if (windowTitle(h) === expected) return;
    await sleep(100);
  }
  assert.equal(windowTitle(h), expected);
}

test('the launch file, in YAML, opens as JSON with its name in the title', async (h) => {
  await workspaceReady(h);
  await waitFor(h, "return window.__quillon.workspace.get().text.includes('\"name\": \"Ada\"')");
  const opened = JSON.parse(await text(h));
  assert.deepEqual(opened, { name: 'Ada', languages: ['en', 'fr'] });
  await titleIs(h, 'Quillon — data.yaml');
});

test('Save on the converted file asks for a JSON name and leaves the YAML file alone', async (h) => {
  await h.driver.actions().keyDown(CTRL).sendKeys('s').keyUp(CTRL).perform();
  const target = h.file('data.json');
  await chooseInDialog(h, 'Save', target);
  await dialogGone(h, 'Save');
  await waitFor(h, 'return true');
  for (let i = 0; i < 50 && !existsSync(target); i++) await sleep(100);
  assert.deepEqual(JSON.parse(readFileSync(target, 'utf8')), { name: 'Ada', languages: ['en', 'fr'] });
  assert.equal(readFileSync(yamlPath, 'utf8'), YAML);
  await titleIs(h, 'Quillon — data.json');
});

test('Save then writes the current JSON file without asking, exactly as typed', async (h) => {
  await setText(h, '{"saved": 1,}');
  await h.driver.actions().keyDown(CTRL).sendKeys('s').keyUp(CTRL).perform();
  const target = h.file('data.json');
  for (let i = 0; i < 50 && readFileSync(target, 'utf8') !== '{"saved": 1,}'; i++) await sleep(100);
  assert.equal(readFileSync(target, 'utf8'), '{"saved": 1,}');
  await titleIs(h, 'Quillon — data.json');
});

test('File > Open converts a CSV file and follows it in the title', async (h) => {
  const csv = h.file('people.csv', 'name,age\nAda,36\nAlan,41\n');
  h.keys('^Quillon', 'alt+f', 'Return');
  await chooseInDialog(h, 'Open', csv);
  await dialogGone(h, 'Open');
  await waitFor(h, "return window.__quillon.workspace.get().text.includes('Alan')");
  await titleIs(h, 'Quillon — people.csv');
});

// A big text crosses from the host only once; whatever names it instead must still
// write exactly the editor's text.
test('a big JSON file opened, parsed and saved is written whole, before and after an edit', async (h) => {
  const rows = Array.from({ length: 6000 }, (_, i) => `  {"id": ${i}, "name": "row ${i}", "tags": ["a", "b"]}`);
  const big = `[\n${rows.join(',\n')}\n]\n`;
  const path = h.file('big.json', big);
  h.keys('^Quillon', 'alt+f', 'Return');
  await chooseInDialog(h, 'Open', path);
  await dialogGone(h, 'Open');
  await titleIs(h, 'Quillon — big.json');
  await waitFor(h, 'return window.__quillon.workspace.get().text.length === arguments[0]', 20000, big.length);
  // Edited, then parsed (the host now holds the edited text), then saved: the save names it.
  const edited = big.replace('"row 5"', '"row five"');
  await setText(h, edited);
  await click(h, 'tab-tree');
  await waitFor(h, "return !window.__quillon.workspace.get().parsing && window.__quillon.workspace.get().document !== null", 20000);
  await click(h, 'tab-text');
  await h.driver.actions().keyDown(CTRL).sendKeys('s').keyUp(CTRL).perform();
  for (let i = 0; i < 100 && readFileSync(path, 'utf8') === big; i++) await sleep(100);
  assert.equal(readFileSync(path, 'utf8'), edited);
  // Edited again, not parsed: the save sends the text itself.
  await setText(h, edited.replace('"row 7"', '"row seven"'));
  await h.driver.actions().keyDown(CTRL).sendKeys('s').keyUp(CTRL).perform();
  for (let i = 0; i < 100 && !readFileSync(path, 'utf8').includes('row seven'); i++) await sleep(100);
  assert.equal(readFileSync(path, 'utf8'), edited.replace('"row 7"', '"row seven"'));
  // Typed in the editor after a parse: the host replays the keystrokes on its copy, and
  // the save that names that copy writes exactly what the editor shows.
  const typed = edited.replace('"row 7"', '"row seven"');
  await setText(h, typed + '\n');
  await click(h, 'tab-tree');
  await waitFor(h, "return !window.__quillon.workspace.get().parsing && window.__quillon.workspace.get().document !== null", 20000);
  await click(h, 'tab-text');
  await focusEditor(h);
  await h.driver.actions().keyDown(CTRL).sendKeys(Key.HOME).keyUp(CTRL).sendKeys('  ').sendKeys(Key.DELETE).perform();
  const expected = '  ' + typed.slice(1) + '\n';
  await waitFor(h, 'return window.__quillon.workspace.get().text === arguments[0]', 10000, expected);
  await waitFor(h, `const s = window.__quillon.workspace.get();
    return s.textVersion !== null && s.textVersion.length === s.text.length`, 10000);
  await h.driver.actions().keyDown(CTRL).sendKeys('s').keyUp(CTRL).perform();
  for (let i = 0; i < 100 && readFileSync(path, 'utf8') !== expected; i++) await sleep(100);
  assert.equal(readFileSync(path, 'utf8'), expected);
  await dismissToasts(h);
});

test('each export format is written through the save dialog', async (h) => {
  await setText(h, '[{"id": 1, "name": "Ada"}, {"id": 2, "name": "Alan"}]');
  const expected = {
    json: /"name": "Ada"/, xml: /<\?xml version="1\.0" encoding="UTF-8"\?>/, csv: /^"id","name"\n"1","Ada"/,
    yaml: /^- \n  id: 1/, sql: /^CREATE TABLE IF NOT EXISTS export_table/, toml: /^\[\{ id = 1, name = "Ada" \}/, toon: /^id: 1/,
  };
  for (const [format, pattern] of Object.entries(expected)) {
    await click(h, 'action-export');
    await click(h, `export-${format}`);
    const target = h.file(`out.${format}`);
    await chooseInDialog(h, 'Save', target);
    await dialogGone(h, 'Save');
    for (let i = 0; i < 50 && !existsSync(target); i++) await sleep(100);
    assert.match(readFileSync(target, 'utf8'), pattern, format);
    await waitFor(h, "return !document.querySelector('[data-testid=export-menu]')");
  }
  await dismissToasts(h);
});

test('a blank text is not exported: a warning, and no save dialog', async (h) => {
  await setText(h, ' \n\t ');
  await click(h, 'action-export');
  await click(h, 'export-json');
  await waitForToast(h, /No JSON content to export/);
  // The core answered before any dialog would open; none did.
  assert.throws(() => h.xdotool('search', '--onlyvisible', '--name', '^Save$'));
  await dismissToasts(h);
});

await run(import.meta.url, {
  launchArgs: (h) => {
    yamlPath ??= h.file('data.yaml', YAML);
    return [yamlPath];
  },
});
