import { WIDGET_TEMPLATES } from '../model/templates';
import { useDesignerStore } from '../store';

export function TemplateList() {
  const addTemplateWidgets = useDesignerStore((state) => state.addTemplateWidgets);
  return (
    <div>
      {WIDGET_TEMPLATES.map((template) => (
        <div key={template.name} className="template-item" onClick={() => addTemplateWidgets(template.widgets)}>
          <span className="template-name">{template.name}</span>
          <span className="template-desc">{template.description}</span>
        </div>
      ))}
    </div>
  );
}
