// Shared steps of the workspace end-to-end tests (not a test file itself).
import { By } from './lib/harness.mjs';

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
// Asked in the page, not by locating elements: while a big launch file arrives the editor
// is redrawn, and an element found a moment before can be gone when WebDriver makes its
// handle (a StaleElementReferenceError out of the wait).
export async function workspaceReady(h) {
  await waitFor(h, "return !!document.querySelector('[data-testid=\"workspace\"]')", 20000);
  await waitFor(h, "return !!document.querySelector('[data-editor-ready=\"true\"] .monaco-editor')", 20000);
}

export function byTestId(h, id) {
  return h.driver.findElement(By.css(`[data-testid="${id}"]`));
}

// WebDriver presses at the point where it found the element a moment before. If
// the page is still being laid out after a screen change (the bar's links move when
// the view tabs come or go), the press lands on whatever has moved under that point.
// So an element is clicked once it has kept its place for two frames. A notification
// slides in from the side in the same way: a click while it moves can press the
// button and release over the notification itself, which then only closes.
const atRest = `const done = arguments[arguments.length - 1];
  const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
  if (!el) return done(true);
  const toast = el.closest('.Toastify__toast');
  if (toast && /-enter/.test(toast.className)) return done(false);
  const place = () => { const r = el.getBoundingClientRect(); return [r.x, r.y, r.width, r.height].join(); };
  const before = place();
  requestAnimationFrame(() => requestAnimationFrame(() => done(el.isConnected && place() === before)));`;

// Retried: a screen change may redraw the element between finding and clicking it.
export async function click(h, id) {
  await h.driver.wait(() => h.driver.executeAsyncScript(atRest, id), 10000)
    .catch((e) => { throw new Error(`${e.message}\n  ${id} did not come to rest`); });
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
  // On a loaded machine the chooser can drop that Return (still busy with the folder it
  // shows): the path stays typed and the dialog open. An Open dialog still holding the
  // focus gets it again; once it closes, or the focus moves on, the Return was taken. (A
  // Save dialog may be followed by the replace question, which must not get a Return.)
  if (title !== 'Open') return;
  for (let waited = 100; waited <= 10000; waited += 100) {
    await sleep(100);
    if (!visibleWindow(h, title)) return;
    let focused = '';
    try {
      focused = h.xdotool('getwindowfocus');
    } catch {}
    if (focused !== id) return;
    if (waited % 2000 === 0) h.xdotool('key', 'Return');
  }
}

function visibleWindow(h, title) {
  try {
    return h.xdotool('search', '--onlyvisible', '--name', `^${title}$`) !== '';
  } catch {
    return false;
  }
}

export async function dialogGone(h, title) {
  for (let i = 0; i < 50; i++) {
    if (!visibleWindow(h, title)) return;
    await sleep(100);
  }
  throw new Error(`${title} dialog did not close`);
}
