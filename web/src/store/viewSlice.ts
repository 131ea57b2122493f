import { ZOOM_MAX, ZOOM_MIN } from './defaults';
import type { ViewSlice } from './designerState';
import { findWidget } from './screenEdits';
import type { SliceContext } from './sliceContext';

/** Selection and view: none of these actions touches the history or the changed flag. */
export function createViewSlice({ set }: SliceContext): ViewSlice {
  return {
    activeScreenIndex: 0,
    selectedWidgetId: null,
    clipboard: null,
    zoom: 1,
    theme: 'dark',

    setZoom: (factor) => set({ zoom: Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, factor)) }),
    setTheme: (theme) => set({ theme }),
    setActiveScreen: (position) => set({ activeScreenIndex: position, selectedWidgetId: null }),
    selectWidget: (id) => set({ selectedWidgetId: id }),
    copyWidget: (id) =>
      set((state) => {
        const widget = findWidget(state.screens, state.activeScreenIndex, id);
        return widget === undefined ? state : { clipboard: { ...widget } };
      }),
  };
}
