// Shared steps of the tool screens' end-to-end tests (not a test file itself).
import { By, until } from './lib/harness.mjs';
import { waitFor } from './workspace_support.mjs';

/** Shows the screen at `route` afresh (by way of another screen) and waits until it is drawn. */
export async function openScreen(h, route, testId) {
  const away = route === '/json-schema' ? '/json-diff' : '/json-schema';
  await h.driver.executeScript('location.hash = arguments[0]', '#' + away);
  await h.driver.wait(until.elementLocated(By.css(`[data-testid="screen-${away.slice(1)}"]`)), 20000);
  await h.driver.executeScript('location.hash = arguments[0]', '#' + route);
  await h.driver.wait(until.elementLocated(By.css(`[data-testid="${testId}"]`)), 20000);
}

/** Replaces a plain field's text the way a paste does (one input event). */
export function pasteInto(h, testId, value) {
  return h.driver.executeScript(
    `const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
     el.focus();
     const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set;
     setter.call(el, arguments[1]);
     el.dispatchEvent(new Event('input', { bubbles: true }));`,
    testId,
    value,
  );
}

export function valueOf(h, testId) {
  return h.driver.executeScript(`return document.querySelector('[data-testid="' + arguments[0] + '"]').value`, testId);
}

export function textOf(h, testId) {
  return h.driver.executeScript(
    `const el = document.querySelector('[data-testid="' + arguments[0] + '"]'); return el ? el.textContent : null`,
    testId,
  );
}

/** Waits until the element's text (or a field's value) equals `expected`. */
export async function expectShown(h, testId, expected, timeout = 8000) {
  await waitFor(
    h,
    `const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
     if (!el) return false;
     const shown = 'value' in el && el.tagName !== 'BUTTON' ? el.value : el.textContent;
     return shown === arguments[1];`,
    timeout,
    testId,
    expected,
  );
}

export function clipboardText(h) {
  return h.driver.executeAsyncScript(
    'const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done("clipboard failed: " + e))',
  );
}

/** The lines an editor pane draws, top to bottom (spaces as drawn become plain spaces). */
export function editorLines(h, testId) {
  return h.driver.executeScript(
    `const pane = document.querySelector('[data-testid="' + arguments[0] + '"]');
     if (!pane) return null;
     return Array.from(pane.querySelectorAll('.view-line'))
       .map((line) => [parseFloat(line.style.top) || 0, line.textContent.replace(/\\u00a0/g, ' ')])
       .sort((a, b) => a[0] - b[0]).map((entry) => entry[1]).join('\\n');`,
    testId,
  );
}

/** Waits for the editor component inside the pane `testId` to take over. */
export async function editorReady(h, testId) {
  await h.driver.wait(until.elementLocated(By.css(`[data-testid="${testId}"][data-editor-ready="true"] .monaco-editor`)), 20000);
}

/** Replaces an editor's text through the clipboard: select all, paste. */
export async function pasteIntoEditor(h, selector, value) {
  const ok = await h.driver.executeAsyncScript(
    'const done = arguments[1]; navigator.clipboard.writeText(arguments[0]).then(() => done(true), () => done(false))',
    value,
  );
  if (!ok) throw new Error('could not write the clipboard');
  await h.driver.executeScript(`document.querySelector(arguments[0] + ' textarea').focus()`, selector);
  await h.driver.actions().keyDown(CTRL).sendKeys('a').keyUp(CTRL).keyDown(CTRL).sendKeys('v').keyUp(CTRL).perform();
}

export const CTRL = '\uE009';

// The rows of a windowed panel (the diff's differences, the schema's errors) in the
// order they stand, each as its lines joined by " | ".
const PANEL_ROWS = `Array.from(document.querySelectorAll('[data-testid=' + testId + ']'))
  .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
  .map((el) => Array.from(el.children).map((line) => line.textContent).join(' | '))`;

export function panelRows(h, testId) {
  return h.driver.executeScript(`const testId = arguments[0]; return ${PANEL_ROWS}`, testId);
}

/** Waits until the panel's rows are `expected`; on time-out the error lists the rows shown. */
export async function expectPanelRows(h, testId, expected) {
  await waitFor(
    h,
    `const testId = arguments[1]; return JSON.stringify(${PANEL_ROWS}) === arguments[0]`,
    10000,
    JSON.stringify(expected),
    testId,
  ).catch(async (e) => {
    throw new Error(`${e.message}\n  ${testId}: ${JSON.stringify(await panelRows(h, testId))}`);
  });
}
