// The one light or dark theme of the whole interface. The stored choice wins; the
// system's preference is consulted only while nothing valid is stored.
import { useSyncExternalStore } from 'react';
import { preferenceStore, type KeyValueStore } from './stores';

export type Theme = 'light' | 'dark';

export const THEME_KEY = 'quillon-theme';

export function initialTheme(stored: string | null, systemPrefersDark: boolean): Theme {
  if (stored === 'light' || stored === 'dark') return stored;
  return systemPrefersDark ? 'dark' : 'light';
}

function systemPrefersDark(): boolean {
  try {
    return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: dark)').matches;
  } catch {
    return false;
  }
}

function applyToPage(theme: Theme): void {
  const root = document.documentElement;
  root.dataset.theme = theme;
  root.classList.toggle('dark', theme === 'dark');
}

let theme: Theme = 'light';
const listeners = new Set<() => void>();

function setTheme(next: Theme, store: KeyValueStore = preferenceStore): void {
  theme = next;
  applyToPage(next);
  store.set(THEME_KEY, next);
  for (const listener of listeners) listener();
}

export const ThemeService = {
  get theme(): Theme {
    return theme;
  },
  /** Runs once before the interface is first drawn, so the page never flashes light. */
  start(store: KeyValueStore = preferenceStore): void {
    setTheme(initialTheme(store.get(THEME_KEY), systemPrefersDark()), store);
  },
  setTheme,
  toggleTheme(): void {
    setTheme(theme === 'dark' ? 'light' : 'dark');
  },
  subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
};

export function useTheme(): Theme {
  return useSyncExternalStore(ThemeService.subscribe, () => theme);
}
