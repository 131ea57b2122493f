import { useLayoutEffect, useRef } from 'react';
import { useDesignerStore } from '../store';
import { translationOf } from '../store/languages';
import type { TranslationSet } from '../store/types';
import { revealWithin } from './revealWithin';

// The default language's "*" is dimmed as far as it can be while still
// reading at 4.5:1 on the header (at 0.5 it read at 4.2:1).
const DEFAULT_MARK_OPACITY = 0.7;

interface TranslationTableProps {
  sources: readonly string[];
  codes: readonly string[];
  translations: TranslationSet;
  activeCode: string | null;
  defaultLanguage: string;
}

export function TranslationTable({ sources, codes, translations, activeCode, defaultLanguage }: TranslationTableProps) {
  const setTranslation = useDesignerStore((state) => state.setTranslation);
  const scroller = useRef<HTMLDivElement>(null);

  // The table is wider than the sidebar from two languages on and scrolls
  // sideways in its own box; the column being edited is brought into it.
  // Each field carries its source text as its placeholder, so the rows stay
  // recognisable while the key column is scrolled away.
  useLayoutEffect(() => {
    const header = scroller.current?.querySelector<HTMLElement>(`th[data-code="${CSS.escape(activeCode ?? '')}"]`);
    if (scroller.current && header) revealWithin(scroller.current, header, 'x');
  }, [activeCode, codes.length]);

  return (
    <div ref={scroller} className="translation-scroll" style={{ overflowX: 'auto' }}>
      <table style={{ fontSize: 11, borderCollapse: 'collapse', width: '100%' }}>
        <thead>
          <tr style={{ position: 'sticky', top: 0, backgroundColor: 'var(--field-dark)', color: 'var(--text-on-dark)', fontSize: 10 }}>
            <th style={{ textAlign: 'left', padding: '2px 4px' }}>Key</th>
            {codes.map((code) => (
              <th key={code} data-code={code} style={{ minWidth: 80, padding: '2px 4px', color: code === activeCode ? 'var(--accent)' : undefined }}>
                {code}
                {code === defaultLanguage && <span style={{ opacity: DEFAULT_MARK_OPACITY }}>*</span>}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {sources.map((source, row) => (
            <tr key={`${row}-${source}`}>
              <td
                title={source}
                style={{ fontSize: 10, color: 'var(--text-muted)', maxWidth: 100, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}
              >
                {source}
              </td>
              {codes.map((code) => {
                const translation = translationOf(translations, code, source) ?? '';
                return (
                  <td key={code} style={{ padding: 2 }}>
                    <input
                      className="translation-input"
                      aria-label={`${code}: ${source}`}
                      placeholder={source}
                      value={translation}
                      style={{
                        width: '100%',
                        padding: '2px 4px',
                        fontSize: 11,
                        borderRadius: 3,
                        backgroundColor: 'var(--field-dark-raised)',
                        border: `1px solid ${code === activeCode ? 'var(--accent)' : 'var(--border)'}`,
                        color: translation === '' ? 'var(--text-on-dark-muted)' : 'var(--text-on-dark)',
                      }}
                      onChange={(event) => setTranslation(source, code, event.target.value)}
                    />
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
