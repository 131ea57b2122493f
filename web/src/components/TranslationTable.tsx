import { memo, useCallback, useLayoutEffect, type CSSProperties } from 'react';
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
const ROW_SIZE = { height: ROW_PITCH } as const;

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
    <div role="row" className="translation-row" style={ROW_SIZE}>
      <div role="cell" className="translation-key" title={source}>
        {source}
      </div>
      {codes.map((code, column) => {
        const translation = texts[column];
        return (
          <div role="cell" key={code} className="translation-cell">
            <input
              className="translation-input"
              aria-label={`${code}: ${source}`}
              placeholder={source}
              value={translation}
              style={{
                border: `1px solid ${code === activeCode ? 'var(--accent)' : 'var(--border)'}`,
                color: translation === '' ? 'var(--text-on-dark-muted)' : 'var(--text-on-dark)',
              }}
              onChange={(event) => useDesignerStore.getState().setTranslation(source, code, event.target.value)}
            />
          </div>
        );
      })}
    </div>
  );
}

const TranslationRow = memo(TranslationRowFrame);

/**
 * The source texts and their translations, a row per text. The rows are
 * blocks of a fixed size whose columns have fixed widths rather than the
 * rows of a table: a table lays out all its rows again when one cell's text
 * changes, while a row here lays out and paints alone.
 */
export function TranslationTable({ sources, codes, activeCode, defaultLanguage }: TranslationTableProps) {
  const { viewport: scroller, onScroll, rows } = useRowWindow<HTMLDivElement>(sources.length, ROW_PITCH);

  // The table is wider than the sidebar from two languages on and scrolls
  // sideways in its own box; the column being edited is brought into it.
  // Each field carries its source text as its placeholder, so the rows stay
  // recognisable while the key column is scrolled away.
  useLayoutEffect(() => {
    const header = scroller.current?.querySelector<HTMLElement>(`[data-code="${CSS.escape(activeCode ?? '')}"]`);
    if (scroller.current && header) revealWithin(scroller.current, header, 'x');
  }, [scroller, activeCode, codes.length]);

  return (
    <div
      ref={scroller}
      onScroll={onScroll}
      className="translation-scroll"
      style={{ maxHeight: (VISIBLE_ROWS + 1) * ROW_PITCH }}
    >
      <div role="table" className="translation-table" style={{ '--languages': codes.length } as CSSProperties}>
        <div role="rowgroup" className="translation-head">
          <div role="row" className="translation-row" style={ROW_SIZE}>
            <div role="columnheader" className="translation-key-header">
              Key
            </div>
            {codes.map((code) => (
              <div
                role="columnheader"
                key={code}
                data-code={code}
                className="translation-cell-header"
                style={{ color: code === activeCode ? 'var(--accent)' : undefined }}
              >
                {code}
                {code === defaultLanguage && <span style={{ opacity: DEFAULT_MARK_OPACITY }}>*</span>}
              </div>
            ))}
          </div>
        </div>
        <div role="rowgroup" className="translation-body">
          {rows.first > 0 && <div aria-hidden style={{ height: rows.first * ROW_PITCH }} />}
          {/* A row is kept by its place, so a text that changes (a keystroke
              in a widget's label) redraws the row's cells where they stand
              instead of taking the row out of the table and building it anew. */}
          {sources.slice(rows.first, rows.end).map((source, offset) => (
            <TranslationRow key={rows.first + offset} source={source} codes={codes} activeCode={activeCode} />
          ))}
          {rows.end < sources.length && <div aria-hidden style={{ height: (sources.length - rows.end) * ROW_PITCH }} />}
        </div>
      </div>
    </div>
  );
}
