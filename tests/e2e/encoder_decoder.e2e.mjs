// The encoder/decoder in the real window: Base64 and URL both ways, the scheme menu,
// the error lines, the size bound and nothing kept after leaving.
import assert from 'node:assert/strict';
import { By, test, run } from './lib/harness.mjs';
import { expectShown, openScreen, pasteInto, textOf, valueOf } from './tool_support.mjs';
import { click, toasts, waitFor } from './workspace_support.mjs';

const CTRL = '\uE009';

async function chooseScheme(h, id) {
  await click(h, 'codec-scheme');
  await click(h, `codec-scheme-${id}`);
}

test('Base64: typing either field converts it into the other', async (h) => {
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  assert.equal(await textOf(h, 'codec-encoded-title'), 'Base64 Encoded');
  assert.equal(
    await h.driver.executeScript("return document.querySelector('[data-testid=codec-decoded]').placeholder"),
    'Enter base64 decoded text...',
  );
  await (await h.driver.findElement(By.css('[data-testid=codec-decoded]'))).sendKeys('Hi \u00e9');
  await expectShown(h, 'codec-encoded', 'SGkg6Q==');
  await (await h.driver.findElement(By.css('[data-testid=codec-encoded]'))).sendKeys('\uE003\uE003\uE003\uE003\uE003\uE003\uE003\uE003');
  await (await h.driver.findElement(By.css('[data-testid=codec-encoded]'))).sendKeys('SGVsbG8');
  await expectShown(h, 'codec-decoded', 'Hello');
});

test('URL: the menu switches scheme, re-encoding the decoded text at once', async (h) => {
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  await pasteInto(h, 'codec-decoded', 'a b&c\u20ac');
  // The euro sign is no Latin-1 byte: Base64 cannot take it.
  await h.driver.wait(async () => /^Error encoding: ./.test(await valueOf(h, 'codec-encoded')), 8000);
  await chooseScheme(h, 'url');
  await expectShown(h, 'codec-encoded', 'a%20b%26c%E2%82%AC');
  assert.equal(await textOf(h, 'codec-decoded-title'), 'URL Decoded');
  assert.equal(await h.driver.executeScript("return document.querySelectorAll('[data-testid=codec-scheme-list]').length"), 0);
  await pasteInto(h, 'codec-encoded', '%E2%82%AC%20%41+');
  await expectShown(h, 'codec-decoded', '\u20ac A+');
  await pasteInto(h, 'codec-encoded', '100%');
  await h.driver.wait(async () => /^Error decoding: ./.test(await valueOf(h, 'codec-decoded')), 8000);
  assert.equal(await valueOf(h, 'codec-encoded'), '100%');
  assert.deepEqual(await toasts(h), []);
  await chooseScheme(h, 'hex');
  await pasteInto(h, 'codec-decoded', 'Hi');
  await expectShown(h, 'codec-encoded', '48 69');
});

test('a text over 50 MB is refused: the field keeps its text and the screen says so', async (h) => {
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  await pasteInto(h, 'codec-decoded', 'Hi');
  await expectShown(h, 'codec-encoded', 'SGk=');
  await h.driver.executeScript(
    `const el = document.querySelector('[data-testid=codec-decoded]');
     const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
     setter.call(el, 'a'.repeat(50 * 1024 * 1024 + 1));
     el.dispatchEvent(new Event('input', { bubbles: true }));`,
  );
  await expectShown(h, 'codec-too-large', 'This text is too large to convert (50.00 MB). Texts up to 50 MB are converted.');
  assert.equal(await valueOf(h, 'codec-decoded'), 'Hi');
  assert.equal(await valueOf(h, 'codec-encoded'), 'SGk=');
  await pasteInto(h, 'codec-decoded', 'Yo');
  await expectShown(h, 'codec-encoded', 'WW8=');
  assert.equal(await textOf(h, 'codec-too-large'), null);
});

// A long text is held by an editor instead of a plain field; conversions still follow
// every edit, and the field turns plain again once the text is short.
test('a long text: pasted into an editor field, converted both ways, plain again when short', async (h) => {
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  const fieldText = `const fieldText = (id) => { const el = document.querySelector('[data-testid=' + id + ']');
    return el.quillonEditor ? el.quillonEditor.getValue() : el.value; };`;
  const long = 'Hello, world! '.repeat(8000);
  const ok = await h.driver.executeAsyncScript(
    'const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true), () => done(false))',
    long,
  );
  assert.ok(ok, 'could not write the clipboard');
  await h.driver.executeScript("document.querySelector('[data-testid=codec-decoded]').focus()");
  await h.driver.actions().keyDown(CTRL).sendKeys('v').keyUp(CTRL).perform();
  await waitFor(h, `${fieldText} return fieldText('codec-encoded') === btoa(arguments[0])`, 20000, long);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=codec-decoded]').dataset.field"), 'editor');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=codec-encoded]').dataset.field"), 'editor');
  // The paste left the caret at the end, in the editor: typing goes on there.
  await h.driver.actions().sendKeys('!').perform();
  await waitFor(h, `${fieldText} return fieldText('codec-encoded') === btoa(arguments[0])`, 20000, long + '!');
  // An edit of the long encoded text decodes too (its first letter, H as Base64 "SG", made "SW").
  await h.driver.executeScript(`const editor = document.querySelector('[data-testid=codec-encoded]').quillonEditor;
    editor.focus(); editor.setSelection({ startLineNumber: 1, startColumn: 2, endLineNumber: 1, endColumn: 3 });`);
  await h.driver.actions().sendKeys('W').perform();
  await waitFor(h, `${fieldText} return fieldText('codec-decoded') === atob('SW' + btoa(arguments[0]).slice(2))`, 20000, long + '!');
  // Short again: plain fields, the focus still in the field typed in.
  await h.driver.actions().keyDown(CTRL).sendKeys('a').keyUp(CTRL).sendKeys('SGk=').perform();
  await expectShown(h, 'codec-decoded', 'Hi', 20000);
  assert.equal(await valueOf(h, 'codec-encoded'), 'SGk=');
  assert.equal(await h.driver.executeScript("return document.activeElement.dataset.testid"), 'codec-encoded');
  assert.deepEqual(await toasts(h), []);
});

test('leaving the screen discards both texts and the scheme', async (h) => {
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  await chooseScheme(h, 'rot13');
  await pasteInto(h, 'codec-decoded', 'Hello');
  await expectShown(h, 'codec-encoded', 'Uryyb');
  await openScreen(h, '/jwt-decoder', 'jwt-decoder');
  await openScreen(h, '/encoder-decoder', 'encoder-decoder');
  assert.equal(await valueOf(h, 'codec-encoded'), '');
  assert.equal(await valueOf(h, 'codec-decoded'), '');
  assert.equal(await textOf(h, 'codec-scheme'), 'Base64');
});

await run(import.meta.url);
