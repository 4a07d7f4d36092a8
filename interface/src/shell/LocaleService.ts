// The interface language and the text lookup. The language is re-read from the
// preference store at start, on "quillon-locale-change" and when another window of the
// program changes the stored choice; every change sets <html lang> and tells the
// subscribers, so each mounted screen draws its texts again at once.
import { useSyncExternalStore } from 'react';
import { lookup, type Dictionary } from '../i18n/dictionary';
import { de } from '../i18n/de';
import { en } from '../i18n/en';
import { es } from '../i18n/es';
import { fr } from '../i18n/fr';
import { ja } from '../i18n/ja';
import { ko } from '../i18n/ko';
import { DEFAULT_LOCALE, LOCALES, htmlLangFor, isSupportedLocale, nativeNameOf, type LocaleId } from '../i18n/locales';
import { ptBR } from '../i18n/pt-BR';
import { ru } from '../i18n/ru';
import { zhCN } from '../i18n/zh-CN';
import { preferenceStore, type KeyValueStore } from './stores';

export { DEFAULT_LOCALE, LOCALES, htmlLangFor, isSupportedLocale, nativeNameOf, type LocaleId };

export const LOCALE_KEY = 'quillon-locale';
export const LOCALE_CHANGE_EVENT = 'quillon-locale-change';

export const dictionaries: Record<LocaleId, Dictionary> = {
  en,
  'zh-CN': zhCN,
  ja,
  ko,
  'pt-BR': ptBR,
  es,
  fr,
  de,
  ru,
};

let current: LocaleId = DEFAULT_LOCALE;
let lastKnown: LocaleId | null = null;
let store: KeyValueStore = preferenceStore;
let stopListening: (() => void) | null = null;
const listeners = new Set<() => void>();

function applyToPage(id: LocaleId): void {
  if (typeof document !== 'undefined') document.documentElement.lang = htmlLangFor(id);
}

/** Reads the stored choice; an unknown or unreadable value keeps the last known language. */
function evaluate(): void {
  const stored = store.get(LOCALE_KEY);
  if (isSupportedLocale(stored)) lastKnown = stored;
  const next = lastKnown ?? DEFAULT_LOCALE;
  applyToPage(next);
  if (next === current) return;
  current = next;
  for (const listener of listeners) listener();
}

function onStorage(event: StorageEvent): void {
  // A null key is a clear() of the whole store.
  if (event.key === LOCALE_KEY || event.key === null) evaluate();
}

export const LocaleService = {
  get locale(): LocaleId {
    return current;
  },
  /** Reads the stored language and follows its changes from here on. */
  start(from: KeyValueStore = preferenceStore): void {
    store = from;
    evaluate();
    if (stopListening || typeof window === 'undefined') return;
    const onChange = () => evaluate();
    window.addEventListener(LOCALE_CHANGE_EVENT, onChange);
    window.addEventListener('storage', onStorage);
    stopListening = () => {
      window.removeEventListener(LOCALE_CHANGE_EVENT, onChange);
      window.removeEventListener('storage', onStorage);
    };
  },
  stop(): void {
    stopListening?.();
    stopListening = null;
  },
  setLocale(id: string): void {
    if (!isSupportedLocale(id)) return;
    lastKnown = id;
    store.set(LOCALE_KEY, id);
    if (typeof window !== 'undefined' && stopListening) window.dispatchEvent(new Event(LOCALE_CHANGE_EVENT));
    else evaluate();
  },
  /** The text for `key` in the current language, then in English, else the key itself. */
  t(key: string): string {
    return lookup(dictionaries[current], key) ?? lookup(en, key) ?? key;
  },
  subscribe(listener: () => void): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
  /** Back to a first start (tests). */
  reset(): void {
    LocaleService.stop();
    current = DEFAULT_LOCALE;
    lastKnown = null;
    store = preferenceStore;
    applyToPage(current);
  },
};

export const t = (key: string): string => LocaleService.t(key);

/**
 * The current language, for components: a component that calls this draws again when
 * the language changes. The app's root calls it, so every mounted screen is redrawn
 * (not remounted) on a switch.
 */
export function useLocale(): LocaleId {
  return useSyncExternalStore(LocaleService.subscribe, () => current);
}
