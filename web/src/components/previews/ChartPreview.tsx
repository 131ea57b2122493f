import { useCallback, useEffect, useRef, useSyncExternalStore } from 'react';
import { appendChartValue, chartPoints, chartValues, subscribeChartValues } from '../../model/chartHistory';
import { isBound, type PreviewProps } from './previewProps';
import { WidgetVarLabel } from './WidgetVarLabel';

const GUIDE = { stroke: '#333', strokeWidth: 0.3 } as const;
const SANS = 'sans-serif';
// The "unbound" and "waiting for data" note: the nearest grey to #555 that
// reads at 4.5:1 on the default screen colour, where #555 read at 2.2:1.
const NOTE_FILL = '#858585';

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
  return (
    <div className="widget-preview-chart">
      <svg viewBox="0 0 100 50" preserveAspectRatio="xMidYMid meet">
        <line x1="5" y1="5" x2="5" y2="45" {...GUIDE} />
        <line x1="5" y1="45" x2="95" y2="45" {...GUIDE} />
        <line x1="5" y1="25" x2="95" y2="25" strokeDasharray="2,2" {...GUIDE} />
        <line x1="35" y1="5" x2="35" y2="45" strokeDasharray="2,2" {...GUIDE} />
        <line x1="65" y1="5" x2="65" y2="45" strokeDasharray="2,2" {...GUIDE} />
        {points !== '' ? (
          <polyline points={points} fill="none" stroke={widget.color} strokeWidth="1.5" strokeLinejoin="round" />
        ) : (
          <text x="50" y="30" textAnchor="middle" fill={NOTE_FILL} fontSize="6" fontFamily={SANS}>
            {bound ? 'waiting for data' : 'unbound'}
          </text>
        )}
        <text x="50" y="8" textAnchor="middle" fill="#888" fontSize="6" fontFamily={SANS}>
          {widget.label}
        </text>
      </svg>
      {bound && <WidgetVarLabel name={widget.variableName} />}
    </div>
  );
}
