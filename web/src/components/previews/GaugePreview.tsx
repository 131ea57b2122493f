import { gaugeArcPath, gaugeColor, valueRatio } from '../../model/gauge';
import { insideFrame } from '../../model/pictureText';
import { shownNumber } from '../../model/values';
import { PictureLabel } from './PictureLabel';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

const VIEW = { width: 100, height: 60 } as const;
// The preview's padding around its picture (previews.css).
const PADDING = 4;
const LABEL = { y: 12, size: 7 } as const;
const VALUE = { y: 52, size: 13 } as const;

export function GaugePreview({ widget, value }: PreviewProps) {
  const ratio = valueRatio(value, widget.min, widget.max);
  const valueText = shownNumber(value, widget.dataType);
  const box = insideFrame(widget.width, widget.height, PADDING);
  return (
    <div className="widget-preview-gauge">
      <svg viewBox="0 0 100 60" preserveAspectRatio="xMidYMid meet">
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
      </svg>
      <PictureLabel box={box} view={VIEW} text={LABEL} className="gauge-label">
        {widget.label}
      </PictureLabel>
      <PictureLabel box={box} view={VIEW} text={VALUE} className="gauge-value">
        {valueText}
      </PictureLabel>
      {isBound(widget) && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
