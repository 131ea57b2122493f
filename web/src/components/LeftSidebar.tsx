import { useState, type ReactNode } from 'react';
import { AccessControlPanel } from './AccessControlPanel';
import { AlarmsPanel } from './AlarmsPanel';
import { LanguagesPanel } from './LanguagesPanel';
import { PlcTagsPanel } from './PlcTagsPanel';
import { SidebarSection } from './SidebarSection';
import { TemplateList } from './TemplateList';
import { WidgetPalette } from './WidgetPalette';

interface Section {
  title: string;
  expandedAtStart: boolean;
  content: () => ReactNode;
}

const SECTIONS: readonly Section[] = [
  { title: 'Widgets', expandedAtStart: true, content: () => <WidgetPalette /> },
  { title: 'PLC & Tags', expandedAtStart: true, content: () => <PlcTagsPanel /> },
  { title: 'Templates', expandedAtStart: false, content: () => <TemplateList /> },
  { title: 'Alarms', expandedAtStart: false, content: () => <AlarmsPanel /> },
  { title: 'Access Control', expandedAtStart: false, content: () => <AccessControlPanel /> },
  { title: 'Languages', expandedAtStart: false, content: () => <LanguagesPanel /> },
];

const EXPANDED_AT_START = new Set(
  SECTIONS.filter((section) => section.expandedAtStart).map((section) => section.title),
);

export function LeftSidebar() {
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(EXPANDED_AT_START);

  function toggle(title: string) {
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(title)) next.add(title);
      return next;
    });
  }

  return (
    <div className="sidebar-left">
      {SECTIONS.map((section, position) => (
        <SidebarSection
          key={section.title}
          title={section.title}
          expanded={expanded.has(section.title)}
          first={position === 0}
          onToggle={() => toggle(section.title)}
        >
          {section.content()}
        </SidebarSection>
      ))}
    </div>
  );
}
