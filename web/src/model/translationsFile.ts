import type { TranslationSet } from './types';

export const TRANSLATIONS_FILE_NAME = 'translations.json';
export const TRANSLATIONS_FILTER = { name: 'JSON', extensions: ['json'] };

/** The translations file: the whole set, two blanks of indentation per level. */
export function serializeTranslations(translations: TranslationSet): string {
  return JSON.stringify(translations, null, 2);
}

export interface TranslationSink {
  addLanguage(code: string): void;
  setTranslation(source: string, code: string, translation: string): void;
}

/**
 * Merges a parsed translations file into the project, language by language and
 * entry by entry in the file's order. The file's shape is not checked: each
 * level is walked as the script lists an object's own entries, so a null
 * throws (ending the import with what was merged so far) and a text yields one
 * entry per character.
 */
export function mergeTranslations(parsed: unknown, sink: TranslationSink): void {
  for (const [code, entries] of Object.entries(parsed as object)) {
    sink.addLanguage(code);
    for (const [source, translation] of Object.entries(entries as object)) {
      sink.setTranslation(source, code, translation as string);
    }
  }
}
