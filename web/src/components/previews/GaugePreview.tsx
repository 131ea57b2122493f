import { gaugeArcPath, gaugeColor, valueRatio } from '../../model/gauge';
import { shownNumber } from '../../model/values';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

const SANS = 'sans-serif';

export function GaugePreview({ widget, value }: PreviewProps) {
  const ratio = valueRatio(value, widget.min, widget.max);
  const valueText = shownNumber(value, widget.dataType);
  return (
    <div className="widget-preview-gauge">
      <svg viewBox="0 0 100 60" preserveAspectRatio="xMidYMid meet">
        <text x="50" y="12" textAnchor="middle" fill="#888" fontSize="7" fontFamily={SANS}>
          {widget.label}
        </text>
        <path d="M10,55 A40,40 0 0,1 90,55" fill="none" stroke="#333" strokeWidth="6" strokeLinecap="round" />
        {ratio > 0 && (
          <path
            className="gauge-value-arc"
            d={gaugeArcPath(ratio)}
            fill="none"
            stroke={gaugeColor(ratio)}
            strokeWidth="6"
            strokeLinecap="round"
          />
        )}
        <text x="50" y="52" textAnchor="middle" fill="white" fontSize="13" fontWeight="bold" fontFamily={SANS}>
          {valueText}
        </text>
      </svg>
      {isBound(widget) && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
