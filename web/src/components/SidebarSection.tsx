import type { ReactNode } from 'react';

interface SidebarSectionProps {
  title: string;
  expanded: boolean;
  first: boolean;
  onToggle(): void;
  children: ReactNode;
}

/** A left sidebar section; its content is mounted only while it is expanded. */
export function SidebarSection({ title, expanded, first, onToggle, children }: SidebarSectionProps) {
  return (
    <div>
      <div
        className="sidebar-header"
        style={{ cursor: 'pointer', userSelect: 'none', marginTop: first ? undefined : 4 }}
        onClick={onToggle}
      >
        <span style={{ marginRight: 4 }}>{expanded ? '\u25be' : '\u25b8'}</span>
        {title}
      </div>
      {expanded && children}
    </div>
  );
}
