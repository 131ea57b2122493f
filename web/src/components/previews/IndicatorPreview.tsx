import { isTruthy } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

export function IndicatorPreview({ widget, value }: PreviewProps) {
  const on = value !== undefined && isTruthy(value);
  const bound = isBound(widget);
  return (
    <div className={bound ? 'widget-preview-indicator has-var-label' : 'widget-preview-indicator'}>
      <svg viewBox="0 0 60 60" width="70%" style={{ maxHeight: '65%' }}>
        <circle cx="30" cy="30" r="22" fill={on ? '#4ade80' : '#666'} stroke={widget.color} strokeWidth="2" />
      </svg>
      <span className="indicator-label">{widget.label}</span>
      {bound && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
