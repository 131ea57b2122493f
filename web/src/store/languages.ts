import { DEFAULT_LANGUAGE } from './defaults';
import type { TranslationSet } from '../model/types';

// Language codes and source texts are the user's own ("constructor" is a
// fine label), so a lookup takes only the set's own entries, never a member
// every object inherits.
function ownEntry<T>(record: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}

/** The translation of a source text into a language, or undefined without one. */
export function translationOf(translations: TranslationSet, code: string, source: string): string | undefined {
  const language = ownEntry(translations, code);
  return language === undefined ? undefined : ownEntry(language, source);
}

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
  return { ...translations, [code]: { ...ownEntry(translations, code), [source]: translation } };
}
