import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { exportTranslations, importTranslations } from '../flows';
import { languageDisplayName } from '../model/languages';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import { AddLanguageRow } from './AddLanguageRow';
import { LanguageChips } from './LanguageChips';
import * as kit from './panelStyles';
import { selectTranslatableSources } from './selectors';
import { TranslationTable } from './TranslationTable';

const selectDefaultLanguage = (state: DesignerStore) => state.defaultLanguage;
const selectLanguageCodes = (state: DesignerStore) => Object.keys(state.translations);

const TRANSFER_BUTTON = { flex: '1 1 auto', whiteSpace: 'nowrap' } as const;

/** The active column: the first code at first, and again when the active one was removed. */
function useActiveLanguage(codes: readonly string[]) {
  const [activeCode, setActiveCode] = useState<string | null>(codes[0] ?? null);
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- leaves a language once its removal is committed
    if (codes.length === 0) setActiveCode(null);
    else if (activeCode === null || !codes.includes(activeCode)) setActiveCode(codes[0]);
  }, [codes, activeCode]);
  return [activeCode, setActiveCode] as const;
}

/**
 * The default language select. The default may be a code that was never
 * added ("en" at start); the select then shows no option chosen, where a
 * plain controlled select would show the first language as the default and
 * could not be set to it, since picking the shown option fires no change.
 */
function DefaultLanguageSelect({ codes, defaultLanguage }: { codes: readonly string[]; defaultLanguage: string }) {
  const select = useRef<HTMLSelectElement>(null);
  const setDefaultLanguage = useDesignerStore((state) => state.setDefaultLanguage);
  const noLanguage = codes.length === 0;
  useLayoutEffect(() => {
    if (select.current && !noLanguage && !codes.includes(defaultLanguage)) select.current.selectedIndex = -1;
  });
  return (
    <select
      ref={select}
      aria-label="Default language"
      style={{ backgroundColor: 'var(--field-dark)', color: 'var(--text-on-dark)', fontSize: 11, flex: 1, minWidth: 0 }}
      value={defaultLanguage}
      onChange={(event) => setDefaultLanguage(event.target.value)}
    >
      {noLanguage && <option value="">No languages</option>}
      {codes.map((code) => (
        <option key={code} value={code}>
          {`${languageDisplayName(code)} (${code})`}
        </option>
      ))}
    </select>
  );
}

interface TranslationsProps {
  codes: readonly string[];
  activeCode: string | null;
  defaultLanguage: string;
}

/**
 * The texts to translate with their count. It alone follows the texts, so a
 * keystroke in a widget's label redraws the list and not the languages, the
 * default select or the chips above it.
 */
function Translations({ codes, activeCode, defaultLanguage }: TranslationsProps) {
  const sources = useDesignerStore(useShallow(selectTranslatableSources));
  return (
    <>
      <div style={kit.listHeader}>Translations ({sources.length})</div>
      <div style={kit.listBody}>
        {codes.length === 0 ? (
          <div style={kit.emptyNote}>Add a language to start translating.</div>
        ) : sources.length === 0 ? (
          <div style={kit.emptyNote}>No translatable strings yet. Add screens, widgets, or alarms.</div>
        ) : (
          <TranslationTable sources={sources} codes={codes} activeCode={activeCode} defaultLanguage={defaultLanguage} />
        )}
      </div>
    </>
  );
}

/** The project's languages, its default language, the translation table and the translations file. */
export function LanguagesPanel() {
  const defaultLanguage = useDesignerStore(selectDefaultLanguage);
  const codes = useDesignerStore(useShallow(selectLanguageCodes));
  const [activeCode, setActiveCode] = useActiveLanguage(codes);
  const noLanguage = codes.length === 0;

  return (
    <div style={kit.panel}>
      <div style={kit.section}>
        <div style={kit.sectionTitle}>Languages</div>
        <div style={{ display: 'flex', alignItems: 'center', gap: 6 }}>
          <span style={{ fontSize: 11 }}>Default:</span>
          <DefaultLanguageSelect codes={codes} defaultLanguage={defaultLanguage} />
        </div>
        <LanguageChips
          codes={codes}
          activeCode={activeCode}
          defaultLanguage={defaultLanguage}
          onActivate={setActiveCode}
        />
        <AddLanguageRow onAdded={setActiveCode} />
      </div>
      <Translations codes={codes} activeCode={activeCode} defaultLanguage={defaultLanguage} />
      {/* The two buttons share a row while their texts fit on one line
          each, and stack where the sidebar is too narrow for that. */}
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6, padding: '8px 12px' }}>
        <button
          className="prop-btn"
          style={TRANSFER_BUTTON}
          onClick={() => void importTranslations(useDesignerStore.getState)}
        >
          Import JSON
        </button>
        <button
          className="prop-btn"
          style={{ ...TRANSFER_BUTTON, opacity: noLanguage ? 0.5 : 1 }}
          disabled={noLanguage}
          onClick={() => void exportTranslations(useDesignerStore.getState)}
        >
          Export JSON
        </button>
      </div>
    </div>
  );
}
