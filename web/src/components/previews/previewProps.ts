import type { HmiWidget } from '../../model/types';

/**
 * What every preview is given: the widget as the store holds it and the live
 * value of its variable, undefined when the widget is unbound or the PLC
 * bridge has not reported the variable.
 */
export interface PreviewProps {
  widget: HmiWidget;
  value: unknown;
}

export function isBound(widget: HmiWidget): boolean {
  return widget.variableName !== '';
}
