import { languageDisplayName, removeLanguageQuestion } from '../model/languages';
import { useDesignerStore } from '../store';

interface LanguageChipsProps {
  codes: readonly string[];
  activeCode: string | null;
  defaultLanguage: string;
  onActivate(code: string): void;
}

// The chip is as high as its remove mark, whose box is 24 by 24 pixels, the
// size a pointer or a finger hits without aiming; the mark sits at the
// chip's right end.
const CHIP = {
  display: 'inline-flex',
  alignItems: 'center',
  minHeight: 24,
  padding: '0 8px',
  borderRadius: 4,
  fontSize: 11,
  cursor: 'pointer',
} as const;
// The code is a button of its own beside the remove mark, drawn as the chip's
// text. The chip's two buttons draw their focus inside themselves in the
// chip's text colour: the focus colour outside them would vanish on the
// active chip, which is filled with the accent.
const CHIP_FOCUS = { outlineColor: 'currentColor', outlineOffset: -2 } as const;
const CODE_BUTTON = { padding: 0, color: 'inherit', font: 'inherit', ...CHIP_FOCUS } as const;
const REMOVE_MARK = {
  fontSize: 13,
  width: 24,
  height: 24,
  marginRight: -8,
  padding: 0,
  color: 'inherit',
  lineHeight: 1,
  ...CHIP_FOCUS,
} as const;

/**
 * One chip per language; every chip but the default language's can remove
 * its language. The mark lies inside the chip a user taps to pick the
 * column, and removing a language drops all its translations with no undo,
 * so it asks first.
 */
export function LanguageChips({ codes, activeCode, defaultLanguage, onActivate }: LanguageChipsProps) {
  const removeLanguage = useDesignerStore((state) => state.removeLanguage);
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 4, marginTop: 8 }} data-focus-list=".language-chip">
      {codes.map((code) => {
        const active = code === activeCode;
        return (
          <span
            key={code}
            className="language-chip"
            style={{
              ...CHIP,
              ...(active
                ? { border: '1px solid var(--accent)', background: 'var(--accent)', color: '#000', fontWeight: 600 }
                : { border: '1px solid var(--border)', background: 'var(--surface)', fontWeight: 400 }),
            }}
            onClick={() => onActivate(code)}
          >
            <button style={CODE_BUTTON} aria-pressed={active}>
              {code}
            </button>
            {code !== defaultLanguage && (
              <button
                title={`Remove ${languageDisplayName(code)}`}
                style={REMOVE_MARK}
                onClick={(event) => {
                  event.stopPropagation();
                  if (window.confirm(removeLanguageQuestion(code))) removeLanguage(code);
                }}
              >
                {'\u00d7'}
              </button>
            )}
          </span>
        );
      })}
    </div>
  );
}
