// Shared steps of the workspace end-to-end tests (not a test file itself).
import { By, until } from './lib/harness.mjs';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(h, script, timeout = 10000, ...args) {
  let last;
  await h.driver.wait(async () => {
    last = await h.driver.executeScript(script, ...args);
    return !!last;
  }, timeout).catch((e) => {
    throw new Error(`${e.message}\n  waiting for: ${script}\n  last: ${JSON.stringify(last)}`);
  });
  return last;
}

/** The workspace is drawn and the editor component has taken over from the plain field. */
export async function workspaceReady(h) {
  await h.driver.wait(until.elementLocated(By.css('[data-testid="workspace"]')), 20000);
  await h.driver.wait(until.elementLocated(By.css('[data-editor-ready="true"] .monaco-editor')), 20000);
}

export function byTestId(h, id) {
  return h.driver.findElement(By.css(`[data-testid="${id}"]`));
}

// A notification slides in from the side: a click while it moves can press the
// button and release over the notification itself, which then only closes. So a
// control inside one is clicked once the notification has come to rest.
const settledUnlessInToast = `const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
  const toast = el && el.closest('.Toastify__toast');
  return !toast || !/-enter/.test(toast.className);`;

// Retried: a screen change may redraw the element between finding and clicking it.
export async function click(h, id) {
  await waitFor(h, settledUnlessInToast, 10000, id);
  for (let attempt = 0; ; attempt++) {
    try {
      await (await byTestId(h, id)).click();
      return;
    } catch (e) {
      if (attempt >= 20 || !/Stale|NoSuchElement|not ?interactable/i.test(e.name + e.message)) throw e;
      await sleep(100);
    }
  }
}

export function state(h) {
  return h.driver.executeScript('return window.__quillon.workspace.get()');
}

export function text(h) {
  return h.driver.executeScript('return window.__quillon.workspace.get().text');
}

export function setText(h, value) {
  return h.driver.executeScript('window.__quillon.workspace.setText(arguments[0])', value);
}

/** The shown notifications, newest first (success ones are never shown). */
export function toasts(h) {
  return h.driver.executeScript(`return Array.from(document.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)'))
    .map((el) => el.textContent)`);
}

export async function dismissToasts(h) {
  await h.driver.executeScript(`document.querySelectorAll('.Toastify__toast').forEach((el) => el.click())`);
  await waitFor(h, "return document.querySelectorAll('.Toastify__toast').length === 0", 5000);
}

export async function waitForToast(h, pattern, timeout = 8000) {
  const found = await waitFor(
    h,
    `return Array.from(document.querySelectorAll('.Toastify__toast:not(.qn-toast-filtered)'))
       .map((el) => el.textContent).find((t) => new RegExp(arguments[0]).test(t)) || null`,
    timeout,
    pattern.source ?? pattern,
  );
  return found;
}

// A WebDriver click does not focus the editor under Xvfb without a window manager;
// focusing its input field is what a click does.
export async function focusEditor(h) {
  await h.driver.executeScript("document.querySelector('[data-testid=code-editor] textarea').focus()");
}

export function windowTitle(h) {
  return h.xdotool('getwindowname', h.windowId('^Quillon'));
}

/** Answers a file dialog the way a user does: type the path, press Enter. */
export async function chooseInDialog(h, title, path) {
  const id = h.windowId(`^${title}$`);
  h.xdotool('windowfocus', '--sync', id);
  await sleep(300);
  // The save dialog's name field holds the suggested name: replace it with the whole path.
  h.xdotool('key', title === 'Save' ? 'ctrl+a' : 'ctrl+l');
  h.xdotool('type', '--delay', '10', path);
  await sleep(200);
  h.xdotool('key', 'Return');
}

export async function dialogGone(h, title) {
  for (let i = 0; i < 50; i++) {
    try {
      h.xdotool('search', '--onlyvisible', '--name', `^${title}$`);
    } catch {
      return;
    }
    await sleep(100);
  }
  throw new Error(`${title} dialog did not close`);
}
