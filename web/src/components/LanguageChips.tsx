import { languageDisplayName } from '../model/languages';
import { useDesignerStore } from '../store';

interface LanguageChipsProps {
  codes: readonly string[];
  activeCode: string | null;
  defaultLanguage: string;
  onActivate(code: string): void;
}

/** One chip per language; every chip but the default language's can remove its language. */
export function LanguageChips({ codes, activeCode, defaultLanguage, onActivate }: LanguageChipsProps) {
  const removeLanguage = useDesignerStore((state) => state.removeLanguage);
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 4, marginTop: 8 }}>
      {codes.map((code) => {
        const active = code === activeCode;
        return (
          <span
            key={code}
            className="language-chip"
            style={{
              padding: '3px 8px',
              borderRadius: 4,
              fontSize: 11,
              cursor: 'pointer',
              ...(active
                ? { border: '1px solid var(--accent)', background: 'var(--accent)', color: '#000', fontWeight: 600 }
                : { border: '1px solid var(--border)', background: 'var(--surface)', fontWeight: 400 }),
            }}
            onClick={() => onActivate(code)}
          >
            {code}
            {code !== defaultLanguage && (
              <span
                title={`Remove ${languageDisplayName(code)}`}
                style={{ fontSize: 13, marginLeft: 4 }}
                onClick={(event) => {
                  event.stopPropagation();
                  removeLanguage(code);
                }}
              >
                {'\u00d7'}
              </span>
            )}
          </span>
        );
      })}
    </div>
  );
}
