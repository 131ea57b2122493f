import { sliderKnobX, valueRatio } from '../../model/gauge';
import { shownNumber } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

export function SliderPreview({ widget, value }: PreviewProps) {
  const knobX = sliderKnobX(valueRatio(value, widget.min, widget.max));
  const valueText = shownNumber(value, widget.dataType);
  const bound = isBound(widget);
  return (
    <div className={bound ? 'widget-preview-slider has-var-label' : 'widget-preview-slider'}>
      <svg viewBox="0 0 100 20" preserveAspectRatio="xMidYMid meet">
        <line x1="5" y1="10" x2="95" y2="10" stroke="#444" strokeWidth="3" strokeLinecap="round" />
        <line x1="5" y1="10" x2={knobX} y2="10" stroke={widget.color} strokeWidth="3" strokeLinecap="round" />
        <circle cx={knobX} cy="10" r="5" fill="#fff" stroke={widget.color} strokeWidth="1.5" />
      </svg>
      <span className="slider-value">{valueText}</span>
      {bound && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
