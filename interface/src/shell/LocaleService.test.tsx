import { act, cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Dictionary } from '../i18n/dictionary';
import { en } from '../i18n/en';
import { AppRoutes } from './App';
import {
  LOCALES,
  LOCALE_CHANGE_EVENT,
  LOCALE_KEY,
  LocaleService,
  dictionaries,
  htmlLangFor,
  isSupportedLocale,
  t,
} from './LocaleService';

function keysOf(node: Dictionary, prefix = ''): string[] {
  return Object.entries(node).flatMap(([key, value]) =>
    typeof value === 'string' ? [prefix + key] : keysOf(value, `${prefix}${key}.`),
  );
}

beforeEach(() => {
  window.localStorage.clear();
  LocaleService.reset();
});
afterEach(() => {
  cleanup();
  LocaleService.reset();
  window.localStorage.clear();
});

describe('language table', () => {
  it('lists the nine languages in order and maps ids to document tags', () => {
    expect(LOCALES.map((l) => l.id)).toEqual(['en', 'zh-CN', 'ja', 'ko', 'pt-BR', 'es', 'fr', 'de', 'ru']);
    expect(isSupportedLocale('pt-BR')).toBe(true);
    expect(isSupportedLocale('pt')).toBe(false);
    expect(isSupportedLocale(null)).toBe(false);
    expect(htmlLangFor('zh-CN')).toBe('zh-CN');
    expect(htmlLangFor('it')).toBe('en');
  });

  // English keys that stay English everywhere: the update texts (except the two
  // platform hints) and every text that the other screens own.
  const TRANSLATED_GROUPS = ['home', 'tabs.', 'nav.', 'more.', 'settings.', 'actions.', 'aria.'];
  const ENGLISH_ONLY = [
    'nav.main',
    'nav.homeTitle',
    'nav.logoAlt',
    ...[
      'updates',
      'version',
      'checkUpdates',
      'checkingUpdates',
      'upToDate',
      'updateAvailable',
      'updateAvailableBody',
      'downloadUpdate',
      'updateLater',
      'updateOk',
      'updateErrorTitle',
      'updateError',
      'openingInstaller',
    ].map((k) => `settings.${k}`),
  ];
  const translated = keysOf(en).filter(
    (key) => TRANSLATED_GROUPS.some((group) => key === group || key.startsWith(group)) && !ENGLISH_ONLY.includes(key),
  );

  it.each(LOCALES.filter((l) => l.id !== 'en').map((l) => l.id))('%s translates exactly the shared keys', (id) => {
    const keys = keysOf(dictionaries[id as keyof typeof dictionaries]);
    expect(keys.sort()).toEqual([...translated].sort());
    // Keyboard names stay as in English.
    const d = dictionaries[id as keyof typeof dictionaries];
    expect(JSON.stringify(d)).toContain('Ctrl+Shift+B');
  });

  it.each([
    ['de', 'Quillon Startseite', 'JQ-Filter', 'Workspace-Einstellungen'],
    ['es', 'Inicio de Quillon', 'Filtro JQ', 'Ajustes del espacio de trabajo'],
    ['fr', 'Accueil Quillon', 'Filtre JQ', 'Paramètres de l\u2019espace de travail'],
    ['ja', 'Quillon ホーム', 'JQ フィルター', 'ワークスペース設定'],
    ['ko', 'Quillon 홈', 'JQ 필터', '워크스페이스 설정'],
    ['pt-BR', 'Início Quillon', 'Filtro JQ', 'Configurações do espaço de trabalho'],
    ['ru', 'Главная Quillon', 'JQ-фильтр', 'Настройки рабочей области'],
    ['zh-CN', 'Quillon 首页', 'JQ 过滤', '工作区设置'],
  ])('%s reads its own texts and falls back to English per key', (id, home, jq, title) => {
    LocaleService.setLocale(id);
    expect([t('home'), t('tabs.jq'), t('settings.title')]).toEqual([home, jq, title]);
    expect(t('settings.checkUpdates')).toBe('Check for updates');
    expect(t('settings')).toBe('settings');
    expect(t('no.such.key')).toBe('no.such.key');
  });
});

describe('current language', () => {
  it('starts in English with an unknown stored id, and follows setLocale', () => {
    window.localStorage.setItem(LOCALE_KEY, 'it');
    LocaleService.start();
    expect(LocaleService.locale).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    let events = 0;
    const count = () => events++;
    window.addEventListener(LOCALE_CHANGE_EVENT, count);
    LocaleService.setLocale('de');
    window.removeEventListener(LOCALE_CHANGE_EVENT, count);
    expect(events).toBe(1);
    expect(window.localStorage.getItem(LOCALE_KEY)).toBe('de');
    expect(document.documentElement.lang).toBe('de');
    expect(t('tabs.tree')).toBe('Baum');
  });

  it('follows a change made by another window, and keeps the last known language on a bad value', () => {
    LocaleService.start();
    window.localStorage.setItem(LOCALE_KEY, 'fr');
    window.dispatchEvent(new StorageEvent('storage', { key: LOCALE_KEY, newValue: 'fr' }));
    expect(LocaleService.locale).toBe('fr');
    window.localStorage.setItem(LOCALE_KEY, 'xx');
    window.dispatchEvent(new StorageEvent('storage', { key: LOCALE_KEY, newValue: 'xx' }));
    expect(LocaleService.locale).toBe('fr');
    expect(document.documentElement.lang).toBe('fr');
  });

  it('keeps the choice for the run when the store refuses the write', () => {
    const refusing = { get: () => null, set: () => {}, remove: () => {} };
    LocaleService.start(refusing);
    LocaleService.setLocale('ja');
    expect(LocaleService.locale).toBe('ja');
  });

  it('redraws the mounted workspace in the new language without remounting it', () => {
    LocaleService.start();
    render(
      <MemoryRouter initialEntries={['/']}>
        <AppRoutes />
      </MemoryRouter>,
    );
    const workspace = screen.getByTestId('workspace');
    const treeTab = screen.getByTestId('tab-tree');
    expect(treeTab.textContent).toBe('Tree');
    act(() => LocaleService.setLocale('de'));
    expect(screen.getByTestId('tab-tree').textContent).toBe('Baum');
    expect(screen.getByTestId('nav-home').getAttribute('aria-label')).toBe('Quillon Startseite');
    expect(screen.getByTestId('workspace')).toBe(workspace);
    expect(screen.getByTestId('tab-tree')).toBe(treeTab);
  });
});
