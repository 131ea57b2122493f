// The recent values of every variable that a chart preview has shown. One
// table serves the whole page, so all charts of a variable share its list, and
// nothing clears it: a chart drawn again after opening a project or
// reconnecting carries on from what it had. The charts draw the table's list
// itself, never a copy, so they subscribe to the variables they show and are
// told when a list is replaced.

export const CHART_HISTORY_LENGTH = 50;

const NO_VALUES: readonly number[] = Object.freeze([]);

const chartHistory = new Map<string, readonly number[]>();
const listeners = new Map<string, Set<() => void>>();

/** Appends a value to the variable's list, keeping the newest 50, and tells the charts of that variable. */
export function appendChartValue(variableName: string, value: number): void {
  chartHistory.set(variableName, [...chartValues(variableName), value].slice(-CHART_HISTORY_LENGTH));
  for (const listener of listeners.get(variableName) ?? []) listener();
}

/** The variable's list; the same array until a value is appended, so it can be compared by identity. */
export function chartValues(variableName: string): readonly number[] {
  return chartHistory.get(variableName) ?? NO_VALUES;
}

/** Calls the listener whenever the variable's list changes; returns the unsubscription. */
export function subscribeChartValues(variableName: string, listener: () => void): () => void {
  let named = listeners.get(variableName);
  if (named === undefined) {
    named = new Set();
    listeners.set(variableName, named);
  }
  named.add(listener);
  return () => {
    named.delete(listener);
    if (named.size === 0) listeners.delete(variableName);
  };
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
