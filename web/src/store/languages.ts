import { DEFAULT_LANGUAGE } from './defaults';
import type { TranslationSet } from './types';

export function withoutLanguage(translations: TranslationSet, code: string): TranslationSet {
  const rest = { ...translations };
  delete rest[code];
  return rest;
}

/** The language to fall back to once the default one is gone: the first one left. */
export function firstLanguageOr(translations: TranslationSet, fallback = DEFAULT_LANGUAGE): string {
  return Object.keys(translations)[0] ?? fallback;
}

export function withTranslation(
  translations: TranslationSet,
  source: string,
  code: string,
  translation: string,
): TranslationSet {
  return { ...translations, [code]: { ...translations[code], [source]: translation } };
}
