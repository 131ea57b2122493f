import type { ReactNode } from 'react';

export function PropertyGroup({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <div className="prop-group">
      {title !== undefined && <div className="prop-group-title">{title}</div>}
      {children}
    </div>
  );
}

export function PropertyRow({ label, children, style }: { label?: string; children: ReactNode; style?: React.CSSProperties }) {
  return (
    <div className="prop-row" style={style}>
      {label !== undefined && <span className="prop-label">{label}</span>}
      {children}
    </div>
  );
}
