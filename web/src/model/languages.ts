export const LANGUAGE_NAMES: Readonly<Record<string, string>> = {
  en: 'English',
  id: 'Bahasa Indonesia',
  ja: 'Japanese',
  de: 'German',
  fr: 'French',
  es: 'Spanish',
  zh: 'Chinese',
  ko: 'Korean',
  pt: 'Portuguese',
  ru: 'Russian',
  ar: 'Arabic',
  hi: 'Hindi',
  th: 'Thai',
  vi: 'Vietnamese',
  it: 'Italian',
  nl: 'Dutch',
  pl: 'Polish',
  tr: 'Turkish',
};

export function languageDisplayName(code: string): string {
  return Object.hasOwn(LANGUAGE_NAMES, code) ? LANGUAGE_NAMES[code] : code.toUpperCase();
}

/** A typed language code: trimmed and in lower case; any other text is a code as it is. */
export function normalizeLanguageCode(text: string): string {
  return text.trim().toLowerCase();
}

/** The question asked before a language and every translation into it are removed. */
export function removeLanguageQuestion(code: string): string {
  return `Remove ${languageDisplayName(code)} and all its translations?`;
}
