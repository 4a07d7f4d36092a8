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
