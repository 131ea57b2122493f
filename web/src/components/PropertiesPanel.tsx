import { useState } from 'react';
import { useDesignerStore } from '../store';
import type { DesignerStore } from '../store';
import { ScreenProperties } from './ScreenProperties';
import { WidgetProperties } from './WidgetProperties';

const selectHasActiveScreen = (state: DesignerStore) => state.screens[state.activeScreenIndex] !== undefined;
const selectSelectedWidget = (state: DesignerStore) =>
  state.screens[state.activeScreenIndex]?.widgets.find((widget) => widget.id === state.selectedWidgetId);

/**
 * The right sidebar: the selected widget's fields, or the active screen's with
 * the deploy controls. The ESP32 address is kept here, outside the store and
 * the project file, for as long as the page lives.
 */
export function PropertiesPanel() {
  const hasActiveScreen = useDesignerStore(selectHasActiveScreen);
  const widget = useDesignerStore(selectSelectedWidget);
  const [esp32Address, setEsp32Address] = useState('');
  if (!hasActiveScreen) return null;
  // Each widget gets fields of its own, so text left unfinished in one never shows on the next.
  if (widget !== undefined) return <WidgetProperties key={widget.id} widget={widget} />;
  return <ScreenProperties esp32Address={esp32Address} onEsp32AddressChange={setEsp32Address} />;
}
