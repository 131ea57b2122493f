import type { CSSProperties, ReactNode } from 'react';

/** The second label of a row of two fields takes its own width, so both fields fit the sidebar. */
export const PAIRED_LABEL: CSSProperties = { width: 'auto' };
/** The colour picker keeps its size beside the text field that fills the row. */
export const COLOR_PICKER: CSSProperties = { flexShrink: 0 };
/** A text field beside a picker may shrink below its natural width. */
export const SHRINKING_FIELD: CSSProperties = { minWidth: 0 };

export function PropertyGroup({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <div className="prop-group">
      {title !== undefined && <div className="prop-group-title">{title}</div>}
      {children}
    </div>
  );
}

export function PropertyRow({
  label,
  children,
  style,
}: {
  label?: string;
  children: ReactNode;
  style?: CSSProperties;
}) {
  return (
    <div className="prop-row" style={style}>
      {label !== undefined && <span className="prop-label">{label}</span>}
      {children}
    </div>
  );
}
