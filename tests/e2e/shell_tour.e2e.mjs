// The guided tour in the real window, from a first start: it begins by itself, walks
// its 26 steps opening what they point into, stops for good once closed, starts again
// on a triple click of the logo, and hands over to the what's-new notice.
import assert from 'node:assert/strict';
import { By } from 'selenium-webdriver';
import { test, run } from './lib/harness.mjs';
import { click, waitFor, workspaceReady } from './workspace_support.mjs';

const TITLES = [
  'Welcome to Quillon! \u{1F44B}', 'Text Editor', 'Action Toolbar', 'Paste from Clipboard', 'Beautify / Format', 'Minify JSON',
  'Stringify JSON', 'Parse JSON String', 'Performance Mode', 'Fix JSON', 'Clear Editor', 'Import Files', 'Export As',
  'Editor Font Size', 'Keyboard Shortcut Guide', 'Tree, Graph, Node & Table', 'Statistics', 'JQ + JSONPath Playground',
  'Search the Tree', 'Viewer Tab', 'Diff Tab', 'Schema Tab', 'JWT Decoder', 'Types', 'Dual Mode', 'Workspace Settings',
];

const popover = (h) => h.driver.executeScript(`const p = document.querySelector('.driver-popover');
  if (!p) return null;
  const active = document.querySelector('.driver-active-element');
  return { title: p.querySelector('.driver-popover-title').textContent,
    progress: p.querySelector('.driver-popover-progress-text').textContent,
    next: p.querySelector('.driver-popover-next-btn').textContent,
    active: active ? (active.id || active.dataset.testid || active.className) : null }`);

const completions = (h) => h.driver.executeScript('return window.__tourEnds || 0');
const countCompletions = (h) => h.driver.executeScript(`window.__tourEnds = 0;
  if (!window.__tourEndsCounted) window.addEventListener('quillon-tour-completed', () => window.__tourEnds++);
  window.__tourEndsCounted = true;`);

async function waitForStep(h, title) {
  await waitFor(h, "const t = document.querySelector('.driver-popover-title'); return t && t.textContent === arguments[0]", 10000, title);
}

async function next(h) {
  await h.driver.executeScript("document.querySelector('.driver-popover-next-btn').click()");
}

// Three quick presses where the logo is: the pointer moves there once, so a logo drawn
// anew by the first press (on a tool screen it goes home) takes the other two.
async function tripleClickLogo(h) {
  const logo = await h.driver.findElement(By.css('[data-testid=nav-home]'));
  await h.driver.actions().move({ origin: logo }).click().click().click().perform();
}

test('a first start begins the tour by itself; closing it at step 3 stores the end and shows what is new', async (h) => {
  await workspaceReady(h);
  await countCompletions(h);
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-tour-completed-v3')"), null);
  await waitForStep(h, TITLES[0]);
  assert.deepEqual(await popover(h), { title: TITLES[0], progress: '1 of 26', next: 'Next \u2192', active: 'driver-dummy-element' });
  await next(h);
  await waitForStep(h, TITLES[1]);
  await next(h);
  await waitForStep(h, TITLES[2]);
  assert.equal((await popover(h)).active, 'tour-action-bar');
  await h.driver.executeScript("document.querySelector('.driver-popover-close-btn').click()");
  await waitFor(h, "return window.__quillon.preferenceStore.get('quillon-tour-completed-v3') === 'true'", 5000);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('.driver-popover')"), false);
  assert.equal(await completions(h), 1);
  await waitFor(h, "return !!document.querySelector('[data-testid=whats-new-dialog]')", 5000);
  await click(h, 'whats-new-got-it');
});

test('the next start shows no tour', async (h) => {
  await h.quit();
  await h.launch();
  await workspaceReady(h);
  await waitFor(h, 'return performance.now() > 4000', 10000);
  assert.deepEqual(await h.driver.executeScript(
    "return Array.from(document.querySelectorAll('.driver-popover, [data-testid=whats-new-dialog]')).map((e) => e.className)"), []);
});

test('a triple click on the logo runs the whole tour, opening the tree, the More menu and the settings', async (h) => {
  await countCompletions(h);
  await tripleClickLogo(h);
  for (let i = 0; i < TITLES.length; i++) {
    await waitForStep(h, TITLES[i]);
    const shown = await popover(h);
    assert.equal(shown.progress, `${i + 1} of 26`);
    if (TITLES[i] === 'Search the Tree') {
      const state = await h.driver.executeScript('return window.__quillon.workspace.get()');
      assert.deepEqual([state.viewType, state.activeTab], ['tree', 'viewer']);
      // The tree's search button while the tree shows one (it needs a document), else the Viewer link.
      await waitFor(h, `const search = document.querySelector('[data-testid=tree-search-button]');
        const active = document.querySelector('.driver-active-element');
        return active && (search ? active === search : active.id === 'tour-nav-viewer')`, 5000);
    }
    if (TITLES[i] === 'Types') await waitFor(h, "return document.querySelector('.driver-active-element')?.id === 'tour-more-types'", 5000);
    if (TITLES[i] === 'Dual Mode') await waitFor(h, "return document.querySelector('.driver-active-element')?.id === 'tour-settings-dual'", 5000);
    if (TITLES[i] === 'Workspace Settings') {
      await waitFor(h, "return document.querySelector('.driver-active-element')?.id === 'tour-settings-panel'", 5000);
      assert.equal(shown.next, 'Done \u2713');
    }
    await next(h);
  }
  await waitFor(h, "return !document.querySelector('.driver-popover')", 5000);
  assert.equal(await completions(h), 1);
});

test('a triple click while the tour runs starts it again at step 1, ending the old one once', async (h) => {
  await h.driver.executeScript("document.querySelector('[data-testid=settings-panel]') && window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))");
  await countCompletions(h);
  await tripleClickLogo(h);
  for (let i = 0; i < 9; i++) {
    await waitForStep(h, TITLES[i]);
    await next(h);
  }
  await waitForStep(h, TITLES[9]);
  await tripleClickLogo(h);
  await waitForStep(h, TITLES[0]);
  assert.equal((await popover(h)).progress, '1 of 26');
  assert.equal(await completions(h), 1);
});

test('leaving the workspace for a tool screen ends the running tour and stores the end', async (h) => {
  await h.driver.executeScript("window.__quillon.preferenceStore.remove('quillon-tour-completed-v3')");
  await h.driver.executeScript("location.hash = '#/json-diff'");
  await waitFor(h, "return !!document.querySelector('[data-testid=screen-json-diff]')", 10000);
  await waitFor(h, "return !document.querySelector('.driver-popover')", 5000);
  await waitFor(h, 'return window.__tourEnds === 2', 5000);
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-tour-completed-v3')"), 'true');
  // On a tool screen the logo only goes home.
  await tripleClickLogo(h);
  await workspaceReady(h);
  assert.equal(await h.driver.executeScript("return !!document.querySelector('.driver-popover')"), false);
});

run(import.meta.url, { firstRun: true });
