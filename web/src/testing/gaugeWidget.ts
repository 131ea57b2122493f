import type { HmiWidget } from '../model/types';

/** A gauge widget as the store's tests place it, with any field changed. */
export function gaugeWidget(id: string, extra: Partial<HmiWidget> = {}): HmiWidget {
  return {
    id,
    type: 'gauge',
    x: 10,
    y: 20,
    width: 120,
    height: 120,
    label: 'Gauge',
    variableName: '',
    min: 0,
    max: 100,
    color: '#22c55e',
    fontSize: 14,
    ...extra,
  };
}
