import { WIDGET_TEMPLATES } from '../model/templates';
import { useDesignerStore } from '../store';
import { onActivationKey } from './keyActivation';

export function TemplateList() {
  const addTemplateWidgets = useDesignerStore((state) => state.addTemplateWidgets);
  return (
    <div>
      {WIDGET_TEMPLATES.map((template) => (
        <div
          key={template.name}
          className="template-item"
          role="button"
          tabIndex={0}
          onClick={() => addTemplateWidgets(template.widgets)}
          onKeyDown={onActivationKey(() => addTemplateWidgets(template.widgets))}
        >
          <span className="template-name">{template.name}</span>
          <span className="template-desc">{template.description}</span>
        </div>
      ))}
    </div>
  );
}
