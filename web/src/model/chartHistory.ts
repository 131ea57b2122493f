// The recent values of every variable that a chart preview has shown. One
// table serves the whole page, so all charts of a variable share its list, and
// nothing clears it: a chart drawn again after opening a project or
// reconnecting carries on from what it had.

export const CHART_HISTORY_LENGTH = 50;

const chartHistory = new Map<string, number[]>();

/** Appends a value to the variable's list, keeping the newest 50; returns the new list. */
export function appendChartValue(variableName: string, value: number): number[] {
  const values = [...(chartHistory.get(variableName) ?? []), value].slice(-CHART_HISTORY_LENGTH);
  chartHistory.set(variableName, values);
  return values;
}

export function chartValues(variableName: string): number[] {
  return chartHistory.get(variableName) ?? [];
}

/** The polyline points of a chart preview, or the empty text with fewer than two values. */
export function chartPoints(values: readonly number[]): string {
  const n = values.length;
  if (n < 2) return '';
  const smallest = Math.min(...values);
  const range = Math.max(...values) - smallest || 1;
  return values
    .map((value, i) => {
      const x = 5 + (i / (n - 1)) * 90;
      const y = 45 - ((value - smallest) / range) * 38;
      return `${x.toFixed(1)},${y.toFixed(1)}`;
    })
    .join(' ');
}
