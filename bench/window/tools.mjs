// The tool screens: Generate Types on citm_catalog, typing into a 1 MB encoder/decoder
// field, and the text compare of two 10 MB texts differing in 1,000 lines, first drawn
// and scrolled. Texts go into the editors the way a user's paste does: through the
// system clipboard and Ctrl+V. It leaves the workspace, so it runs after the steps
// that use the big document. QUILLON_BENCH_TOOLS=types,codec,compare picks some of the
// three (all by default).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const CTRL = '\uE009';

const picked = process.env.QUILLON_BENCH_TOOLS?.split(',').map((s) => s.trim());
const runs = (part) => !picked || picked.includes(part);

export default async function tools(b) {
  const { h } = b;
  const openTool = async (route, testId) => {
    await h.driver.executeScript('location.hash = arguments[0]', '#' + route);
    await b.until(`return !!document.querySelector('[data-testid="${testId}"]')`, 20000);
  };
  // The text is made in the page (megabytes do not go through WebDriver twice), put on
  // the clipboard, and pasted over everything in the editor.
  const toClipboard = async (make) => {
    const ok = await h.driver.executeAsyncScript(`const done = arguments[0];
      navigator.clipboard.writeText((${make})()).then(() => done(true), (e) => done(String(e)));`);
    if (ok !== true) throw new Error(`clipboard: ${ok}`);
  };
  const pasteKeys = async (selector) => {
    await h.driver.executeScript(`document.querySelector(arguments[0] + ' textarea').focus()`, selector);
    await h.driver.actions().keyDown(CTRL).sendKeys('a').keyUp(CTRL).keyDown(CTRL).sendKeys('v').keyUp(CTRL).perform();
  };
  const editorLength = (testId) =>
    `const host = document.querySelector('[data-testid=${testId}] .qn-code-editor-host');
     return host && host.quillonEditor ? host.quillonEditor.getModel().getValueLength() : -1`;

  if (runs('types')) await typesStep(b, { openTool, toClipboard, pasteKeys, editorLength });
  if (runs('codec')) await codecStep(b, { openTool, toClipboard });
  if (runs('compare')) await compareStep(b, { openTool, toClipboard, pasteKeys });
}

// Generate Types on citm_catalog, from the button to the drawn declarations.
async function typesStep(b, { openTool, toClipboard, pasteKeys, editorLength }) {
  await openTool('/json-types', 'type-generator');
  await b.until("return !!document.querySelector('[data-testid=types-source][data-editor-ready=true] .monaco-editor')", 20000);
  const citm = readFileSync(join(b.corpus, 'citm_catalog.json'), 'utf8');
  await toClipboard(`() => ${JSON.stringify(citm)}`);
  await pasteKeys('[data-testid=types-source]');
  await b.until(`return (() => { ${editorLength('types-source')} })() === ${citm.length}`, 60000);
  // The sample's check in the core has answered (Generate would wait for it otherwise;
  // 1.5 s was not always enough for the 1.7 MB sample).
  await b.sleep(3000);
  const types = await b.measured(
    () => b.click('types-generate'),
    // The editor draws spaces as no-break spaces.
    `return Array.from(document.querySelectorAll('[data-testid=types-output] .view-line'))
       .some((line) => line.textContent.replace(/\u00a0/g, ' ').startsWith('export interface'))`,
    60000,
  );
  b.log(`Generate Types on citm_catalog to the drawn output: ${types.ms} ms; longest page stall ${types.gap} ms (aim <= 300 ms, <= 100 stall)`);

}

// Typing into a 1 MB field of the encoder/decoder: each key converts the whole text.
async function codecStep(b, { openTool, toClipboard }) {
  const { h } = b;
  // A long text's field is an editor; a short one a plain field.
  const fieldText = `const fieldText = (id) => { const el = document.querySelector('[data-testid=' + id + ']');
    return el.quillonEditor ? el.quillonEditor.getValue() : el.value; };`;
  await openTool('/encoder-decoder', 'encoder-decoder');
  await toClipboard(`() => 'abcdefghij'.repeat(104858)`);
  await h.driver.executeScript(`document.querySelector('[data-testid=codec-decoded]').focus()`);
  await h.driver.actions().keyDown(CTRL).sendKeys('v').keyUp(CTRL).perform();
  await b.until(`${fieldText} return fieldText('codec-encoded').length > 1000000`, 60000);
  await h.driver.executeScript(`document.querySelector('[data-testid=codec-decoded] textarea').focus()`);
  await h.driver.actions().keyDown(CTRL).sendKeys('\uE010').keyUp(CTRL).perform();
  const typing = await b.measured(
    () => h.driver.actions().sendKeys('typed-text').perform(),
    `${fieldText} const decoded = fieldText('codec-decoded');
     return decoded.endsWith('typed-text') && fieldText('codec-encoded') === btoa(decoded)`,
  );
  b.log(`typing 10 keys into a 1 MB encoder/decoder field to the converted text: ${typing.ms} ms; longest page stall ${typing.gap} ms (aim <= 100 stall)`);

}

// Text compare: 100,000 lines a side (10 MB), every 100th line changed.
async function compareStep(b, { openTool, toClipboard, pasteKeys }) {
  const { h } = b;
  await openTool('/compare-view', 'text-compare');
  await b.until("return !!document.querySelector('[data-testid=compare-editor][data-editor-ready=true] .monaco-diff-editor')", 20000);
  const lines = (changed) => `() => Array.from({ length: 100000 }, (_, i) =>
    'line ' + i + ' ' + (${changed} && i % 100 === 7 ? 'CHANGED ' : 'the quick brown fox jumps over the lazy dog ') + 'x'.repeat(48)).join('\\n')`;
  await toClipboard(lines(false));
  await pasteKeys('[data-testid=compare-editor] .editor.original');
  await b.until("return document.querySelectorAll('[data-testid=compare-editor] .editor.original .view-line').length > 10", 60000);
  await toClipboard(lines(true));
  // Done when the 1,000 differences are known and a frame has been drawn with them: the
  // highlights of the comparison before the paste (the whole side inserted) are drawn
  // long before that and do not count. (The view then stands at the end of the text,
  // where no changed line is in sight.)
  await h.driver.executeScript(`const view = document.querySelector('[data-testid=compare-editor]').quillonDiffEditor;
    window.__compared = false;
    const seen = view.onDidUpdateDiff(() => {
      if ((view.getLineChanges() || []).length !== 1000) return;
      seen.dispose();
      requestAnimationFrame(() => requestAnimationFrame(() => { window.__compared = true; }));
    });`);
  const compare = await b.measured(
    () => pasteKeys('[data-testid=compare-editor] .editor.modified'),
    'return window.__compared === true',
    120000,
  );
  b.log(`text compare of two 10 MB texts differing in 1,000 lines, paste to the 1,000 changes drawn: ${compare.ms} ms; longest page stall ${compare.gap} ms (aim <= 2,000 ms)`);
  await b.frames(
    'scrolling the text compare, 60 frames of 3,000 px',
    `const target = document.querySelector('[data-testid=compare-editor] .editor.modified .monaco-scrollable-element');
     let n = 0; window.__moved = false;
     const step = () => { target.dispatchEvent(new WheelEvent('wheel', { deltaY: 3000, deltaMode: 0, bubbles: true, cancelable: true }));
       if (++n < 60) requestAnimationFrame(step); else window.__moved = true; };
     requestAnimationFrame(step);`,
    'aim <= 100 stall',
  );
}
