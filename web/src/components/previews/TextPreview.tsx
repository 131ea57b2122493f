import { formatLiveValue } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';

function shownText({ widget, value }: PreviewProps): string {
  if (value !== undefined) return formatLiveValue(value);
  return isBound(widget) ? widget.variableName : widget.label;
}

export function TextPreview(props: PreviewProps) {
  const { widget } = props;
  return (
    <div className="widget-preview-text">
      <span style={{ fontSize: `${widget.fontSize}px`, color: widget.color }}>{shownText(props)}</span>
      {isBound(widget) && (
        <span style={{ fontSize: '9px', color: 'var(--text-on-dark-muted)', marginTop: '2px' }}>
          {widget.variableName}
        </span>
      )}
    </div>
  );
}
