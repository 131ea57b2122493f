import { generateId } from './ids';
import type { HmiScreen, WidgetType } from '../model/types';

export const DEFAULT_SCREEN_BACKGROUND = '#1e1e2e';
export const DEFAULT_WIDGET_COLOR = '#22c55e';
export const DEFAULT_PLC_IP = '192.168.1.100';
export const DEFAULT_LANGUAGE = 'en';
export const DEFAULT_RPI5_PORT = 8080;

/** The keys a widget may come without, as the runtime page fills them in. */
export const WIDGET_DEFAULTS = {
  variableName: '',
  min: 0,
  max: 100,
  color: DEFAULT_WIDGET_COLOR,
  fontSize: 14,
} as const;

export const ZOOM_MIN = 0.25;
export const ZOOM_MAX = 3;
export const WIDGET_MIN_SIZE = 30;
export const PASTE_OFFSET = 20;

/**
 * The one screen a new designer starts with. It is made once when the page
 * loads, so an opened project without screens falls back to the very same
 * screen id.
 */
export const DEFAULT_SCREENS: HmiScreen[] = [
  { id: generateId(), name: 'Main Screen', backgroundColor: DEFAULT_SCREEN_BACKGROUND, widgets: [] },
];

export interface WidgetSize {
  width: number;
  height: number;
}

// A Map, so that a type from elsewhere ("constructor", "__proto__") finds no
// entry where a plain object would answer with one of its inherited members.
export const DEFAULT_WIDGET_SIZES: ReadonlyMap<WidgetType, WidgetSize> = new Map<WidgetType, WidgetSize>([
  ['gauge', { width: 120, height: 120 }],
  ['button', { width: 120, height: 50 }],
  ['indicator', { width: 80, height: 80 }],
  ['text', { width: 150, height: 40 }],
  ['slider', { width: 200, height: 60 }],
  ['chart', { width: 300, height: 180 }],
]);

/** Tells the six widget types from any other text, such as a drag from another page. */
export function isWidgetType(text: string): text is WidgetType {
  return DEFAULT_WIDGET_SIZES.has(text as WidgetType);
}
