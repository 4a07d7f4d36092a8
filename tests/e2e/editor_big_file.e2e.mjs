// A big file in the real window: while its text comes over from the host, the editor
// shows its beginning read-only; then the whole text, exactly, editable. Minify and
// its Undo give exactly their texts, and Undo names the text the host kept, so the
// next action does not send it again.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { chooseInDialog, click, dialogGone, focusEditor, waitFor, workspaceReady } from './workspace_support.mjs';

// About 12 MB, over the size the editor treats as huge: rows with characters of two,
// three and four bytes, so that pieces are cut inside them.
const ROWS = 250_000;
const row = (i) => `{"id":${i},"name":"r\u00f4w \u20ac${i} \u{1F600}"}`;
const pretty = `[\n${Array.from({ length: ROWS }, (_, i) => row(i)).join(',\n')}\n]`;
const compact = `[${Array.from({ length: ROWS }, (_, i) => row(i)).join(',')}]`;

const EDITOR = "document.querySelector('[data-testid=code-editor] .qn-code-editor-host').quillonEditor";
// FNV-1a over UTF-16 code units, the same here and in the page.
function hash(text) {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193);
  }
  return h >>> 0;
}
const PAGE_HASH = `const hash = (text) => { let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) { h ^= text.charCodeAt(i); h = Math.imul(h, 0x01000193); } return h >>> 0; };`;

/** The editor's text and the workspace's, as hashes (never the texts: 12 MB each). */
const shown = (h) => h.driver.executeScript(`${PAGE_HASH}
  const model = ${EDITOR}.getModel();
  return { editor: hash(model.getValue()), workspace: hash(window.__quillon.workspace.get().text), length: model.getValueLength() }`);

test('a big file is shown read-only while it comes, then whole and editable', async (h) => {
  await workspaceReady(h);
  // Every model the editor shows from now on, with whether it could be edited.
  await h.driver.executeScript(`const e = ${EDITOR}; window.__models = [];
    e.onDidChangeModel(() => { const m = e.getModel();
      window.__models.push({ readOnly: e.getRawOptions().readOnly === true, length: m.getValueLength(), head: m.getValue().slice(0, 12) }); });`);
  const path = h.file('big.json', pretty);
  h.keys('^Quillon', 'alt+f', 'Return');
  await chooseInDialog(h, 'Open', path);
  await dialogGone(h, 'Open');
  await waitFor(h, `return ${EDITOR}.getModel().getValueLength() === arguments[0]
    && !document.querySelector('[data-testid=code-editor-arriving]')`, 60000, pretty.length);

  const models = await h.driver.executeScript('return window.__models');
  const preview = models.find((m) => m.readOnly);
  assert.ok(preview, `a read-only beginning first: ${JSON.stringify(models)}`);
  assert.ok(preview.length > 0 && preview.length < pretty.length);
  assert.equal(preview.head, pretty.slice(0, 12));
  assert.deepEqual(models.at(-1), { readOnly: false, length: pretty.length, head: pretty.slice(0, 12) });
  assert.deepEqual(await shown(h), { editor: hash(pretty), workspace: hash(pretty), length: pretty.length });
  const opened = await h.driver.executeScript('return window.__quillon.workspace.get().textVersion');
  assert.equal(opened?.length, pretty.length);

  // Minify, then Undo: each exactly its text; Undo names the version the host kept.
  await click(h, 'action-minify');
  await waitFor(h, 'return window.__quillon.workspace.get().text.length === arguments[0]', 60000, compact.length);
  assert.deepEqual(await shown(h), { editor: hash(compact), workspace: hash(compact), length: compact.length });
  await focusEditor(h);
  await h.driver.executeScript(`${EDITOR}.trigger('keyboard', 'undo', null)`);
  await waitFor(h, 'return window.__quillon.workspace.get().text.length === arguments[0]', 60000, pretty.length);
  assert.deepEqual(await shown(h), { editor: hash(pretty), workspace: hash(pretty), length: pretty.length });
  assert.deepEqual(await h.driver.executeScript('return window.__quillon.workspace.get().textVersion'), opened);

  // A key typed at the end reaches the workspace's text.
  await h.driver.executeScript(`const e = ${EDITOR}; e.setPosition(e.getModel().getPositionAt(arguments[0])); e.trigger('keyboard', 'type', { text: ' ' })`, pretty.length);
  await waitFor(h, 'return window.__quillon.workspace.get().text.length === arguments[0]', 20000, pretty.length + 1);
});

await run(import.meta.url);
