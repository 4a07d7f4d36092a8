// Text compare in the real window: both sides editable, the changes marked as they
// are typed, binary text said so, long lines wrapped, nothing kept after leaving.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { waitFor } from './workspace_support.mjs';
import { CTRL, editorLines, openScreen, pasteIntoEditor, textOf } from './tool_support.mjs';

const ORIGINAL = '[data-testid=compare-editor] .editor.original';
const MODIFIED = '[data-testid=compare-editor] .editor.modified';

async function compareReady(h) {
  await openScreen(h, '/compare-view', 'text-compare');
  await waitFor(h, "return document.querySelector('[data-testid=compare-editor][data-editor-ready=true] .monaco-diff-editor') !== null", 20000);
  assert.equal(await textOf(h, 'compare-loading'), null);
}

const marks = (h) =>
  h.driver.executeScript(`return {
    removed: document.querySelectorAll(arguments[0] + ' .line-delete, ' + arguments[0] + ' .char-delete').length,
    added: document.querySelectorAll(arguments[1] + ' .line-insert, ' + arguments[1] + ' .char-insert').length,
  }`, ORIGINAL, MODIFIED);

test('two texts typed into the sides show with their changes marked; empty sides show none', async (h) => {
  await compareReady(h);
  assert.deepEqual(await marks(h), { removed: 0, added: 0 });
  await pasteIntoEditor(h, ORIGINAL, 'alpha\nbeta\ngamma');
  await pasteIntoEditor(h, MODIFIED, 'alpha\nBETA\ngamma\ndelta');
  await h.driver.wait(async () => {
    const m = await marks(h);
    return m.removed > 0 && m.added > 0;
  }, 10000);
  assert.equal(await editorLines(h, 'compare-editor').then((all) => all.includes('beta') && all.includes('BETA')), true);
  // Making the sides equal again clears the marks.
  await pasteIntoEditor(h, MODIFIED, 'alpha\nbeta\ngamma');
  await h.driver.wait(async () => {
    const m = await marks(h);
    return m.removed === 0 && m.added === 0;
  }, 10000);
});

test('binary text is compared as text and the screen says so; long lines wrap', async (h) => {
  await compareReady(h);
  await pasteIntoEditor(h, ORIGINAL, 'head\u0001\u0002tail');
  await waitFor(h, "return document.querySelector('[data-testid=compare-binary]') !== null", 8000);
  assert.match(await editorLines(h, 'compare-editor'), /^head.{1,2}tail\n/u);
  await pasteIntoEditor(h, ORIGINAL, 'x'.repeat(1200));
  await waitFor(h, "return document.querySelector('[data-testid=compare-binary]') === null", 8000);
  // 1,200 characters never stand on fewer than three drawn lines (bounded wrapping).
  await waitFor(h, `return document.querySelectorAll(arguments[0] + ' .view-line').length >= 3`, 8000, ORIGINAL);
});

const sideText = (h, side) =>
  h.driver.executeScript(
    `const view = document.querySelector('[data-testid=compare-editor]').quillonDiffEditor;
     return (arguments[0] === 'original' ? view.getOriginalEditor() : view.getModifiedEditor()).getValue()`,
    side,
  );

test('a long paste lands once, whole, in the side that has the focus, and Undo takes it back', async (h) => {
  await compareReady(h);
  await pasteIntoEditor(h, MODIFIED, 'right side');
  await waitFor(h, "return document.querySelector('[data-testid=compare-editor]').quillonDiffEditor.getModifiedEditor().getValue() === 'right side'", 8000);
  await pasteIntoEditor(h, ORIGINAL, 'short');
  const long = Array.from({ length: 3000 }, (_, i) => `line ${i} ${'x'.repeat(60)}`).join('\n');
  await pasteIntoEditor(h, ORIGINAL, long);
  await h.driver.wait(async () => (await sideText(h, 'original')).length === long.length, 20000);
  assert.equal(await sideText(h, 'original'), long);
  assert.equal(await sideText(h, 'modified'), 'right side');
  await h.driver.actions().keyDown(CTRL).sendKeys('z').keyUp(CTRL).perform();
  await h.driver.wait(async () => (await sideText(h, 'original')) === 'short', 8000);
});

test('leaving the screen disposes of the view and discards the texts', async (h) => {
  await compareReady(h);
  await pasteIntoEditor(h, ORIGINAL, 'left side');
  await pasteIntoEditor(h, MODIFIED, 'right side');
  await h.driver.wait(async () => (await marks(h)).added > 0, 10000);
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  assert.equal(await h.driver.executeScript("return document.querySelectorAll('.monaco-diff-editor').length"), 0);
  await compareReady(h);
  assert.equal(await editorLines(h, 'compare-editor'), '\n');
  assert.deepEqual(await marks(h), { removed: 0, added: 0 });
});

await run(import.meta.url);
