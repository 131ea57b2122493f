import { memo, useCallback, useLayoutEffect } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { useDesignerStore, type DesignerStore } from '../store';
import { translationOf } from '../store/languages';
import { revealWithin } from './revealWithin';
import { useRowWindow } from './useRowWindow';

// The default language's "*" is dimmed as far as it can be while still
// reading at 4.5:1 on the header (at 0.5 it read at 4.2:1).
const DEFAULT_MARK_OPACITY = 0.7;

// Rows stand this many pixels apart, so the table can draw only the rows in
// view: a project of a thousand texts would otherwise lay out two thousand
// fields at every keystroke that changes a text. The table scrolls within
// this many rows.
const ROW_PITCH = 24;
const VISIBLE_ROWS = 16;

interface TranslationTableProps {
  sources: readonly string[];
  codes: readonly string[];
  activeCode: string | null;
  defaultLanguage: string;
}

interface TranslationRowProps {
  source: string;
  codes: readonly string[];
  activeCode: string | null;
}

/**
 * One source text with its translation in each language. It follows its own
 * translations, so typing in a cell or in a widget's label redraws that row
 * and not the table's other rows.
 */
function TranslationRowFrame({ source, codes, activeCode }: TranslationRowProps) {
  const selectTexts = useCallback(
    (state: DesignerStore) => codes.map((code) => translationOf(state.translations, code, source) ?? ''),
    [codes, source],
  );
  const texts = useDesignerStore(useShallow(selectTexts));
  return (
    <tr style={{ height: ROW_PITCH }}>
      <td
        title={source}
        style={{ fontSize: 10, color: 'var(--text-muted)', maxWidth: 100, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}
      >
        {source}
      </td>
      {codes.map((code, column) => {
        const translation = texts[column];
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
              onChange={(event) => useDesignerStore.getState().setTranslation(source, code, event.target.value)}
            />
          </td>
        );
      })}
    </tr>
  );
}

const TranslationRow = memo(TranslationRowFrame);

export function TranslationTable({ sources, codes, activeCode, defaultLanguage }: TranslationTableProps) {
  const { viewport: scroller, onScroll, rows } = useRowWindow<HTMLDivElement>(sources.length, ROW_PITCH);

  // The table is wider than the sidebar from two languages on and scrolls
  // sideways in its own box; the column being edited is brought into it.
  // Each field carries its source text as its placeholder, so the rows stay
  // recognisable while the key column is scrolled away.
  useLayoutEffect(() => {
    const header = scroller.current?.querySelector<HTMLElement>(`th[data-code="${CSS.escape(activeCode ?? '')}"]`);
    if (scroller.current && header) revealWithin(scroller.current, header, 'x');
  }, [activeCode, codes.length]);

  return (
    <div ref={scroller} onScroll={onScroll} className="translation-scroll" style={{ overflowX: 'auto', overflowY: 'auto', maxHeight: (VISIBLE_ROWS + 1) * ROW_PITCH }}>
      {/* The cells draw no borders of their own, so separate borders with no
          spacing look as collapsed ones would, and spare the browser working
          out the table's collapsed borders again whenever a cell changes. */}
      <table style={{ fontSize: 11, borderCollapse: 'separate', borderSpacing: 0, width: '100%' }}>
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
          {rows.first > 0 && <tr aria-hidden style={{ height: rows.first * ROW_PITCH }} />}
          {/* A row is kept by its place, so a text that changes (a keystroke
              in a widget's label) redraws the row's cells where they stand
              instead of taking the row out of the table and building it anew. */}
          {sources.slice(rows.first, rows.end).map((source, offset) => (
            <TranslationRow key={rows.first + offset} source={source} codes={codes} activeCode={activeCode} />
          ))}
          {rows.end < sources.length && <tr aria-hidden style={{ height: (sources.length - rows.end) * ROW_PITCH }} />}
        </tbody>
      </table>
    </div>
  );
}
