// Every icon of the navigation bar, the toolbar and the page's menus is drawn as SVG:
// a stock Debian desktop has no font for most symbol characters, which came out as boxes.
import assert from 'node:assert/strict';
import { test, run } from './lib/harness.mjs';
import { click, waitFor, workspaceReady } from './workspace_support.mjs';

// Symbol blocks a stock desktop font lacks: technical signs, geometric shapes,
// miscellaneous symbols, dingbats, arrows-and-symbols, emoji.
const SYMBOLS = '[\\u2300-\\u23FF\\u25A0-\\u27BF\\u2B00-\\u2BFF\\u{1F000}-\\u{1FAFF}]';

// For each control of the regions: its icon parts (aria-hidden) hold an SVG and no
// text, and no text of the control is a symbol character.
const problems = `
  const symbols = new RegExp(arguments[1], 'u');
  const found = [];
  for (const region of document.querySelectorAll(arguments[0])) {
    for (const control of region.querySelectorAll('button, a, [role=menuitem], [role=option]')) {
      const name = control.dataset.testid || control.id || control.textContent.trim();
      for (const part of control.querySelectorAll('[aria-hidden=true]')) {
        if (part.tagName.toLowerCase() === 'svg' || part.closest('svg')) continue;
        if (!part.querySelector('svg') && part.textContent.trim() !== '') found.push(name + ': icon drawn as text "' + part.textContent.trim() + '"');
      }
      if (symbols.test(control.textContent)) found.push(name + ': symbol character in "' + control.textContent.trim() + '"');
    }
  }
  return found;`;

async function check(h, regions, { hasIcons = true } = {}) {
  const found = await h.driver.executeScript(problems, regions, SYMBOLS);
  assert.deepEqual(found, []);
  const svgs = await h.driver.executeScript(`return Array.from(document.querySelectorAll(arguments[0]))
    .reduce((n, r) => n + r.querySelectorAll('svg').length, 0)`, regions);
  if (hasIcons) assert.ok(svgs > 0, `no SVG icon found in ${regions}`);
}

test('the navigation bar and the toolbar draw their icons as SVG', async (h) => {
  await workspaceReady(h);
  await check(h, '[data-testid=navigation-bar], [data-testid=toolbar]');
  // The logo is the program's icon, and it loads.
  await waitFor(h, "const img = document.querySelector('[data-testid=nav-home] img'); return img.complete && img.naturalWidth > 0", 5000);
});

test('the More menu, the export menu, the settings panel and its lists draw their icons as SVG', async (h) => {
  await click(h, 'nav-more');
  // Its only icon, the current screen's check mark, is not shown on the workspace.
  await check(h, '.qn-more-menu', { hasIcons: false });
  await click(h, 'nav-more');
  await click(h, 'action-export');
  await waitFor(h, "return !!document.querySelector('[data-testid=export-menu]')", 5000);
  await check(h, '[data-testid=toolbar]');
  await click(h, 'action-export');
  await click(h, 'settings-button');
  await check(h, '[data-testid=settings-panel]');
  await click(h, 'settings-font');
  await check(h, '[data-testid=settings-font-list]');
  await click(h, 'settings-language');
  await check(h, '[data-testid=settings-language-list]');
});

test('the tree view, its search bar and a dialog draw their icons as SVG', async (h) => {
  await h.driver.executeScript("window.__quillon.workspace.setText('{\"a\": [1, 2]}')");
  await click(h, 'tab-tree');
  await waitFor(h, "return !!document.querySelector('[data-testid=tree-search-button] svg')", 10000);
  await check(h, '[data-testid=tree-view]');
  await click(h, 'tree-search-button');
  await waitFor(h, "return !!document.querySelector('[data-testid=tree-search-input]')", 5000);
  await (await h.driver.findElement({ css: '[data-testid=tree-search-input]' })).sendKeys('a');
  await waitFor(h, "return !!document.querySelector('[data-testid=tree-search-clear]')", 5000);
  await check(h, '[data-testid=tree-search-bar]');
  await click(h, 'tree-search-close');
  await click(h, 'tab-text');
  await click(h, 'action-shortcuts');
  await waitFor(h, "return !!document.querySelector('[data-testid=shortcuts-dialog]')", 5000);
  await check(h, '[data-testid=shortcuts-dialog]');
  await click(h, 'shortcuts-dialog-close');
});

run(import.meta.url);
