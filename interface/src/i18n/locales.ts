// The interface languages, in the order the settings panel lists them.
export const LOCALES = [
  { id: 'en', nativeName: 'English', htmlLang: 'en' },
  { id: 'zh-CN', nativeName: '简体中文', htmlLang: 'zh-CN' },
  { id: 'ja', nativeName: '日本語', htmlLang: 'ja' },
  { id: 'ko', nativeName: '한국어', htmlLang: 'ko' },
  { id: 'pt-BR', nativeName: 'Português (Brasil)', htmlLang: 'pt-BR' },
  { id: 'es', nativeName: 'Español', htmlLang: 'es' },
  { id: 'fr', nativeName: 'Français', htmlLang: 'fr' },
  { id: 'de', nativeName: 'Deutsch', htmlLang: 'de' },
  { id: 'ru', nativeName: 'Русский', htmlLang: 'ru' },
] as const;

export type LocaleId = (typeof LOCALES)[number]['id'];

export const DEFAULT_LOCALE: LocaleId = 'en';

export function isSupportedLocale(id: unknown): id is LocaleId {
  return typeof id === 'string' && LOCALES.some((locale) => locale.id === id);
}

/** The document language tag of a language; "en" for any id that is not one. */
export function htmlLangFor(id: string): string {
  return LOCALES.find((locale) => locale.id === id)?.htmlLang ?? 'en';
}

export function nativeNameOf(id: string): string {
  return LOCALES.find((locale) => locale.id === id)?.nativeName ?? id;
}
