import type { HmiWidget } from './types';
import { gaugeArcPath, gaugeColor, sliderKnobX, valueRatio } from './gauge';
import { formatLiveValue, isTruthy, shownNumber } from './values';

type Look = (widget: HmiWidget, value: unknown) => string;

function gaugeLook(widget: HmiWidget, value: unknown): string {
  const ratio = valueRatio(value, widget.min, widget.max);
  const arc = ratio > 0 ? `${gaugeArcPath(ratio)} ${gaugeColor(ratio)}` : '';
  return `${shownNumber(value, widget.dataType)}|${arc}`;
}

function sliderLook(widget: HmiWidget, value: unknown): string {
  return `${shownNumber(value, widget.dataType)}|${sliderKnobX(valueRatio(value, widget.min, widget.max))}`;
}

function lampLook(_widget: HmiWidget, value: unknown): string {
  return String(value !== undefined && isTruthy(value));
}

function textLook(_widget: HmiWidget, value: unknown): string {
  return value === undefined ? '' : `=${formatLiveValue(value)}`;
}

// A chart takes every new number into its history, so each one is a new look.
function chartLook(_widget: HmiWidget, value: unknown): string {
  return typeof value === 'number' ? `=${value}` : '';
}

const LOOKS: Record<string, Look> = {
  gauge: gaugeLook,
  slider: sliderLook,
  indicator: lampLook,
  button: lampLook,
  text: textLook,
  chart: chartLook,
};

/**
 * What a widget's preview shows of a live value, as one text: two values
 * with the same look draw the same picture, so the widget need not be drawn
 * again when only the value changed. A type without a preview shows nothing
 * of its value.
 */
export function liveLook(widget: HmiWidget, value: unknown): string {
  return Object.hasOwn(LOOKS, widget.type) ? LOOKS[widget.type](widget, value) : '';
}
