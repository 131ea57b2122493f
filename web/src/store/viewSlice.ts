import { ZOOM_MAX, ZOOM_MIN } from './defaults';
import type { ViewSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { findWidget } from './screenEdits';
import type { SliceContext } from './sliceContext';

// Selection and view: none of these actions touches the history or the changed flag.
export const VIEW_STEPS = {
  setZoom: 'none',
  setTheme: 'none',
  setActiveScreen: 'none',
  selectWidget: 'none',
  copyWidget: 'none',
} as const satisfies HistorySteps<ViewSlice>;

export function createViewSlice(context: SliceContext): ViewSlice {
  return {
    activeScreenIndex: 0,
    selectedWidgetId: null,
    clipboard: null,
    zoom: 1,
    theme: 'dark',

    ...bindEdits<ViewSlice>(context, VIEW_STEPS, {
      setZoom: (_state, factor) => ({ zoom: Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, factor)) }),
      setTheme: (_state, theme) => ({ theme }),
      setActiveScreen: (_state, position) => ({ activeScreenIndex: position, selectedWidgetId: null }),
      selectWidget: (_state, id) => ({ selectedWidgetId: id }),
      copyWidget: (state, id) => {
        const widget = findWidget(state.screens, state.activeScreenIndex, id);
        return widget === undefined ? null : { clipboard: { ...widget } };
      },
    }),
  };
}
