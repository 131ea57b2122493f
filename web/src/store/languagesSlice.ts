import { DEFAULT_LANGUAGE } from './defaults';
import type { LanguagesSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { firstLanguageOr, withTranslation, withoutLanguage } from './languages';
import type { SliceContext } from './sliceContext';
import { collectTranslatableStrings } from './translatable';

// Undo covers the screens only; the edits mark the project changed, and
// collecting the texts to translate only reads.
export const LANGUAGE_STEPS = {
  addLanguage: 'none',
  removeLanguage: 'none',
  setTranslation: 'none',
  setDefaultLanguage: 'none',
  collectTranslatableStrings: 'none',
} as const satisfies HistorySteps<LanguagesSlice>;

export function createLanguagesSlice(context: SliceContext): LanguagesSlice {
  const { get } = context;
  return {
    translations: {},
    defaultLanguage: DEFAULT_LANGUAGE,

    ...bindEdits<Omit<LanguagesSlice, 'collectTranslatableStrings'>>(context, LANGUAGE_STEPS, {
      // A language the project has already is left as it is, unchanged flag included.
      addLanguage: (state, code) => {
        if (Object.hasOwn(state.translations, code)) return null;
        return { translations: { ...state.translations, [code]: {} }, isDirty: true };
      },
      removeLanguage: (state, code) => {
        const translations = withoutLanguage(state.translations, code);
        const defaultLanguage = state.defaultLanguage === code ? firstLanguageOr(translations) : state.defaultLanguage;
        return { translations, defaultLanguage, isDirty: true };
      },
      setTranslation: (state, source, code, translation) => ({
        translations: withTranslation(state.translations, source, code, translation),
        isDirty: true,
      }),
      setDefaultLanguage: (_state, code) => ({ defaultLanguage: code, isDirty: true }),
    }),

    collectTranslatableStrings: () => collectTranslatableStrings(get().screens, get().alarms),
  };
}
