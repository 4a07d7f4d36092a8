import { describe, expect, it } from 'vitest';
import { THEME_KEY, ThemeService, initialTheme } from './ThemeService';
import { storageStore } from './stores';

describe('theme', () => {
  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
    ['blue', false, 'light'],
    ['blue', true, 'dark'],
  ] as const)('stored %j with system dark %j starts %j', (stored, systemDark, theme) => {
    expect(initialTheme(stored, systemDark)).toBe(theme);
  });

  it('applies the theme to the page and keeps it in the preference store', () => {
    window.localStorage.setItem(THEME_KEY, 'blue');
    const store = storageStore(() => window.localStorage);
    ThemeService.start(store);
    expect(window.localStorage.getItem(THEME_KEY)).toBe('light');
    ThemeService.toggleTheme();
    expect(ThemeService.theme).toBe('dark');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(window.localStorage.getItem(THEME_KEY)).toBe('dark');
    ThemeService.toggleTheme();
  });
});
