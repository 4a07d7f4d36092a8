// The interface language and the text lookup. Only English exists so far; other
// dictionaries register in `dictionaries` and fall back to English key by key.
import { lookup, type Dictionary } from '../i18n/dictionary';
import { en } from '../i18n/en';

export const DEFAULT_LOCALE = 'en';

export const dictionaries: Record<string, Dictionary> = { en };

let current = DEFAULT_LOCALE;

export const LocaleService = {
  get locale(): string {
    return current;
  },
  /** The text for `key` in the current language, then in English, else the key itself. */
  t(key: string): string {
    return lookup(dictionaries[current], key) ?? lookup(en, key) ?? key;
  },
};

export const t = (key: string): string => LocaleService.t(key);
