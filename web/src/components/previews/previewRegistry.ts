import type { ComponentType } from 'react';
import type { WidgetType } from '../../model/types';
import { ButtonPreview } from './ButtonPreview';
import { ChartPreview } from './ChartPreview';
import { GaugePreview } from './GaugePreview';
import { IndicatorPreview } from './IndicatorPreview';
import type { PreviewProps } from './previewProps';
import { SliderPreview } from './SliderPreview';
import { TextPreview } from './TextPreview';

const PREVIEWS: Record<WidgetType, ComponentType<PreviewProps>> = {
  gauge: GaugePreview,
  indicator: IndicatorPreview,
  button: ButtonPreview,
  slider: SliderPreview,
  chart: ChartPreview,
  text: TextPreview,
};

/** The preview component of a widget type, or undefined for a type outside the six. */
export function previewFor(type: string): ComponentType<PreviewProps> | undefined {
  return Object.hasOwn(PREVIEWS, type) ? PREVIEWS[type as WidgetType] : undefined;
}
