import { inkOn } from '../../model/ink';
import { isTruthy } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';

const IDLE_FACE = '#3b82f6';

export function ButtonPreview({ widget, value }: PreviewProps) {
  const pressed = value !== undefined && isTruthy(value);
  const face = pressed ? widget.color : IDLE_FACE;
  // White text reads at only 3.7:1 on the idle blue and less on light
  // colours the user may pick, so the text takes whichever of white and
  // black reads on the face.
  const ink = inkOn(face);
  return (
    <div className="widget-preview-button" style={{ background: face, borderRadius: 6 }}>
      <span className="button-label" style={{ fontSize: `${widget.fontSize}px`, color: ink }}>
        {widget.label}
      </span>
      {isBound(widget) && (
        <span className="button-var" style={{ color: ink }}>
          {widget.variableName}
        </span>
      )}
    </div>
  );
}
