import type { CSSProperties } from 'react';

// The inline style kit shared by the four side panels, in the theme's variables.

// A panel is as tall as its content. A height of 100% would be a share of
// its sidebar section, whose height comes from that content: WebKitGTK took
// the section's height for it, so the panel's content spilled out over the
// headers below by the height of the section's own header, and they took no
// clicks there.
export const panel: CSSProperties = { display: 'flex', flexDirection: 'column', fontSize: 12 };

export const section: CSSProperties = { padding: '10px 12px', borderBottom: '1px solid var(--border)' };

export const sectionTitle: CSSProperties = {
  fontSize: 11,
  fontWeight: 600,
  textTransform: 'uppercase',
  letterSpacing: 0.5,
  color: 'var(--text-muted)',
  marginBottom: 8,
};

export const listHeader: CSSProperties = {
  padding: '10px 12px 6px',
  fontSize: 11,
  fontWeight: 600,
  textTransform: 'uppercase',
  letterSpacing: 0.5,
  color: 'var(--text-muted)',
};

export const listBody: CSSProperties = { flex: 1, overflowY: 'auto', padding: '0 12px 8px' };

// The note is in the muted text colour at full strength: dimmed on top of
// it, it read at 2.4 to 2.6:1.
export const emptyNote: CSSProperties = {
  color: 'var(--text-muted)',
  fontSize: 11,
  textAlign: 'center',
  padding: '12px 0',
};

// The background colour alone, not the shorthand, so that a select styled
// with it keeps the chevron image of the stylesheet. The field keeps the
// stylesheet's focus outline: its own border, set here, hides the border
// colour that marks a focused field elsewhere.
export const textInput: CSSProperties = {
  padding: '4px 8px',
  border: '1px solid var(--border)',
  borderRadius: 4,
  backgroundColor: 'var(--bg)',
  color: 'var(--text)',
  fontSize: 12,
};

export const listRow: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 6,
  padding: '5px 6px',
  borderRadius: 4,
  marginBottom: 2,
  background: 'var(--surface)',
  border: '1px solid var(--border)',
};

// The mark is drawn at its small size inside a box of 24 by 24 pixels, the
// size a pointer or a finger hits without aiming.
export const deleteMark: CSSProperties = {
  border: 'none',
  background: 'transparent',
  color: 'var(--text-muted)',
  cursor: 'pointer',
  padding: 0,
  fontSize: 14,
  lineHeight: 1,
  width: 24,
  height: 24,
  flexShrink: 0,
};

/**
 * A list row that wraps: the items with the lower `order` share the first
 * line, and an item given `secondLine` takes a line of its own below, so in
 * the narrow sidebar a name is not squeezed to a few letters by what
 * follows it.
 */
export const wrappingRow: CSSProperties = { flexWrap: 'wrap', rowGap: 2 };

export const secondLine: CSSProperties = { order: 2, flexBasis: '100%', minWidth: 0 };

/** A field on the fixed dark background of the access and language panels, in both themes. */
export const darkField: CSSProperties = {
  ...textInput,
  backgroundColor: 'var(--field-dark)',
  color: 'var(--text-on-dark)',
};

/** Long names are cut with an ellipsis; the element carries the full text as its tooltip. */
export const ellipsis: CSSProperties = { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' };
