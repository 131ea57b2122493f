import { useCallback, useEffect, useRef, useSyncExternalStore } from 'react';
import { appendChartValue, chartPoints, chartValues, subscribeChartValues } from '../../model/chartHistory';
import { insideFrame } from '../../model/pictureText';
import { PictureLabel } from './PictureLabel';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

const GUIDE = { stroke: '#333', strokeWidth: 0.3 } as const;
const VIEW = { width: 100, height: 50 } as const;
// The preview's border around its picture (previews.css).
const BORDER = 1;
const LABEL = { y: 8, size: 6 } as const;
const NOTE = { y: 30, size: 6 } as const;

/**
 * Appends the live value to the variable's shared history when the chart
 * first draws with it and each time it changes; other redraws append nothing.
 * The chart draws the shared list as it stands, so every chart of a variable
 * shows the same curve, including the values the others appended.
 */
function useChartHistory(variableName: string, value: unknown): readonly number[] {
  const subscribe = useCallback((changed: () => void) => subscribeChartValues(variableName, changed), [variableName]);
  const current = () => chartValues(variableName);
  const values = useSyncExternalStore(subscribe, current, current);
  const appended = useRef<{ name: string; value: number } | null>(null);
  useEffect(() => {
    if (variableName === '' || typeof value !== 'number') return;
    const last = appended.current;
    if (last && last.name === variableName && Object.is(last.value, value)) return;
    appended.current = { name: variableName, value };
    appendChartValue(variableName, value);
  }, [variableName, value]);
  return values;
}

export function ChartPreview({ widget, value }: PreviewProps) {
  const bound = isBound(widget);
  const history = useChartHistory(widget.variableName, value);
  const points = bound && typeof value === 'number' ? chartPoints(history) : '';
  const box = insideFrame(widget.width, widget.height, BORDER);
  return (
    <div className="widget-preview-chart">
      <svg viewBox="0 0 100 50" preserveAspectRatio="xMidYMid meet">
        <line x1="5" y1="5" x2="5" y2="45" {...GUIDE} />
        <line x1="5" y1="45" x2="95" y2="45" {...GUIDE} />
        <line x1="5" y1="25" x2="95" y2="25" strokeDasharray="2,2" {...GUIDE} />
        <line x1="35" y1="5" x2="35" y2="45" strokeDasharray="2,2" {...GUIDE} />
        <line x1="65" y1="5" x2="65" y2="45" strokeDasharray="2,2" {...GUIDE} />
        {points !== '' && (
          <polyline points={points} fill="none" stroke={widget.color} strokeWidth="1.5" strokeLinejoin="round" />
        )}
      </svg>
      {points === '' && (
        <PictureLabel box={box} view={VIEW} text={NOTE} className="chart-note">
          {bound ? 'waiting for data' : 'unbound'}
        </PictureLabel>
      )}
      <PictureLabel box={box} view={VIEW} text={LABEL} className="chart-label">
        {widget.label}
      </PictureLabel>
      {bound && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
