import { isTruthy } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';

const IDLE_FACE = '#3b82f6';

export function ButtonPreview({ widget, value }: PreviewProps) {
  const pressed = value !== undefined && isTruthy(value);
  return (
    <div className="widget-preview-button" style={{ background: pressed ? widget.color : IDLE_FACE, borderRadius: 6 }}>
      <span className="button-label" style={{ fontSize: `${widget.fontSize}px`, color: '#fff' }}>
        {widget.label}
      </span>
      {isBound(widget) && <span className="button-var">{widget.variableName}</span>}
    </div>
  );
}
