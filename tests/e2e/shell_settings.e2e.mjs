// The settings panel in the real window: the language switch redraws the shown screen
// at once (the editor stays the same editor) and holds across a restart and in a second
// window; the theme switch and its persistence.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { openSync } from 'node:fs';
import { join } from 'node:path';
import { Builder } from 'selenium-webdriver';
import { binary, test, run } from './lib/harness.mjs';
import { click, sleep, waitFor, workspaceReady } from './workspace_support.mjs';

// The texts that a language switch must change, read from the shown page.
const shownTexts = `
  const text = (id) => document.querySelector('[data-testid="' + id + '"]')?.textContent ?? null;
  return {
    lang: document.documentElement.lang,
    home: document.querySelector('[data-testid=nav-home]').getAttribute('aria-label'),
    tree: text('tab-tree'),
    jq: text('tab-jq'),
    viewer: text('nav-viewer'),
    paste: document.querySelector('#tour-btn-paste .qn-tool-label')?.textContent ?? null,
    settingsOpen: document.querySelector('#tour-btn-settings').getAttribute('aria-label'),
  };`;

async function chooseLanguage(h, id) {
  if (!(await h.driver.executeScript("return !!document.querySelector('[data-testid=settings-panel]')")))
    await click(h, 'settings-button');
  await click(h, 'settings-language');
  await h.driver.executeScript(
    "document.querySelector('[data-testid=settings-language-option-' + arguments[0] + ']').scrollIntoView({ block: 'nearest' })", id);
  await click(h, `settings-language-option-${id}`);
}

test('first start is English; choosing Deutsch redraws the texts at once without rebuilding the editor', async (h) => {
  await workspaceReady(h);
  assert.deepEqual(await h.driver.executeScript(shownTexts), {
    lang: 'en', home: 'Quillon Home', tree: 'Tree', jq: 'JQ Filter', viewer: 'Viewer', paste: 'Paste', settingsOpen: 'Open settings',
  });
  // A mark on the editor's node: a rebuilt editor would not carry it.
  await h.driver.executeScript("document.querySelector('[data-testid=code-editor] .monaco-editor').__quillonMark = 'kept'");
  await chooseLanguage(h, 'de');
  await waitFor(h, "return document.documentElement.lang === 'de'", 5000);
  assert.deepEqual(await h.driver.executeScript(shownTexts), {
    lang: 'de', home: 'Quillon Startseite', tree: 'Baum', jq: 'JQ-Filter', viewer: 'Betrachter', paste: 'Einfügen',
    settingsOpen: 'Einstellungen öffnen',
  });
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=settings-panel] h2').textContent"),
    'Workspace-Einstellungen');
  // The update texts stay English in every language.
  assert.match(await h.driver.executeScript("return document.querySelector('[data-testid=settings-check-updates]').textContent"),
    /^Check for updates/);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=settings-language]').textContent"),
    'LanguageDeutsch'.replace('Language', 'Sprache'));
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=code-editor] .monaco-editor').__quillonMark"),
    'kept');
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-locale')"), 'de');
});

test('each language shows its own texts', async (h) => {
  const expected = {
    'zh-CN': ['Quillon 首页', 'JQ 过滤', '工作区设置'],
    ja: ['Quillon ホーム', 'JQ フィルター', 'ワークスペース設定'],
    ko: ['Quillon 홈', 'JQ 필터', '워크스페이스 설정'],
    'pt-BR': ['Início Quillon', 'Filtro JQ', 'Configurações do espaço de trabalho'],
    es: ['Inicio de Quillon', 'Filtro JQ', 'Ajustes del espacio de trabajo'],
    fr: ['Accueil Quillon', 'Filtre JQ', 'Paramètres de l\u2019espace de travail'],
    ru: ['Главная Quillon', 'JQ-фильтр', 'Настройки рабочей области'],
    en: ['Quillon Home', 'JQ Filter', 'Workspace settings'],
  };
  for (const [id, texts] of Object.entries(expected)) {
    await chooseLanguage(h, id);
    await waitFor(h, 'return document.documentElement.lang === arguments[0]', 5000, id);
    const shown = await h.driver.executeScript(`return [
      document.querySelector('[data-testid=nav-home]').getAttribute('aria-label'),
      document.querySelector('[data-testid=tab-jq]').textContent,
      document.querySelector('[data-testid=settings-panel] h2').textContent]`);
    assert.deepEqual(shown, texts, id);
  }
  await chooseLanguage(h, 'de');
  await waitFor(h, "return document.documentElement.lang === 'de'", 5000);
});

test('a tool screen is drawn in the chosen language too', async (h) => {
  await click(h, 'nav-diff');
  await waitFor(h, "return !!document.querySelector('[data-testid=screen-json-diff]')", 10000);
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=nav-diff]').textContent"), 'Diff');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=nav-jwt]').textContent"), 'JWT-Decoder');
  await chooseLanguage(h, 'fr');
  await waitFor(h, "return document.querySelector('[data-testid=nav-jwt]').textContent === 'Décodeur JWT'", 5000);
  await chooseLanguage(h, 'de');
  await click(h, 'nav-viewer');
  await workspaceReady(h);
});

test('the language holds after a restart', async (h) => {
  await h.quit();
  await h.launch();
  await workspaceReady(h);
  const shown = await h.driver.executeScript(shownTexts);
  assert.equal(shown.lang, 'de');
  assert.equal(shown.tree, 'Baum');
  assert.equal(shown.home, 'Quillon Startseite');
});

// A second program window is a second process over the same stored preferences.
test('a second window started meanwhile shows the same language', async (h) => {
  const port = 41000 + Math.floor(Math.random() * 2000);
  const log = openSync(join(h.root, 'driver2.log'), 'a');
  const driverProc = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', log, log], env: h.env() });
  let second;
  try {
    for (let i = 0; ; i++) {
      try {
        if ((await (await fetch(`http://127.0.0.1:${port}/status`)).json()).value.ready) break;
      } catch {}
      if (i > 100) throw new Error('the second WebKitWebDriver did not start');
      await sleep(100);
    }
    second = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: 'quillon', 'webkitgtk:browserOptions': { binary, args: ['--automation'] } })
      .build();
    await second.wait(async () => second.executeScript("return !!document.querySelector('[data-testid=tab-tree]')"), 20000);
    const shown = await second.executeScript(shownTexts);
    assert.equal(shown.lang, 'de');
    assert.equal(shown.tree, 'Baum');
  } finally {
    try { await second?.quit(); } catch {}
    driverProc.kill();
  }
});

test('the theme switch turns the whole page dark and the choice holds after a restart', async (h) => {
  await workspaceReady(h);
  assert.equal(await h.driver.executeScript('return document.documentElement.classList.contains("dark")'), false);
  await click(h, 'settings-button');
  await click(h, 'settings-theme-switch');
  await waitFor(h, 'return document.documentElement.classList.contains("dark")', 5000);
  assert.equal(await h.driver.executeScript("return window.__quillon.preferenceStore.get('quillon-theme')"), 'dark');
  assert.equal(await h.driver.executeScript("return document.querySelector('[data-testid=settings-appearance]').textContent"),
    'Darstellung' + 'Zum hellen Modus wechseln');
  // Escape closes the panel.
  await h.driver.executeScript("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))");
  await waitFor(h, "return !document.querySelector('[data-testid=settings-panel]')", 5000);
  await h.quit();
  await h.launch();
  await workspaceReady(h);
  assert.equal(await h.driver.executeScript('return document.documentElement.classList.contains("dark")'), true);
  // The editor follows the theme.
  assert.equal(await h.driver.executeScript("return !!document.querySelector('.monaco-editor.vs-dark, .monaco-editor[class*=dark]')"), true);
});

run(import.meta.url);
