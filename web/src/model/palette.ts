import type { WidgetType } from './types';

export interface PaletteEntry {
  type: WidgetType;
  icon: string;
  label: string;
}

export const WIDGET_PALETTE: readonly PaletteEntry[] = [
  { type: 'gauge', icon: '\u25cb', label: 'Gauge' },
  { type: 'button', icon: '\u25a1', label: 'Button' },
  { type: 'indicator', icon: '\u25cf', label: 'Indicator' },
  { type: 'text', icon: 'T', label: 'Text' },
  { type: 'slider', icon: '\u2550', label: 'Slider' },
  { type: 'chart', icon: '\u2588', label: 'Chart' },
];

/** Drag data types shared by the palette, the tag and variable rows and the canvas. */
export const DRAG_WIDGET_TYPE = 'widget-type';
export const DRAG_VARIABLE = 'application/variable';
export const DRAG_TAG = 'application/tag';
