import type { ReactNode } from 'react';
import { onActivationKey } from './keyActivation';
import { RegionBoundary } from './RegionBoundary';

interface SidebarSectionProps {
  title: string;
  expanded: boolean;
  first: boolean;
  onToggle(): void;
  children: ReactNode;
}

/**
 * A left sidebar section; its content is mounted only while it is expanded,
 * and a panel that throws while drawing shows its notice here alone.
 */
export function SidebarSection({ title, expanded, first, onToggle, children }: SidebarSectionProps) {
  return (
    <div className="sidebar-section">
      <div
        className="sidebar-header"
        role="button"
        tabIndex={0}
        aria-expanded={expanded}
        style={{ cursor: 'pointer', userSelect: 'none', marginTop: first ? undefined : 4 }}
        onClick={onToggle}
        onKeyDown={onActivationKey(onToggle)}
      >
        <span aria-hidden="true" style={{ marginRight: 4 }}>
          {expanded ? '\u25be' : '\u25b8'}
        </span>
        {title}
      </div>
      {expanded && <RegionBoundary region={`The ${title} panel`}>{children}</RegionBoundary>}
    </div>
  );
}
