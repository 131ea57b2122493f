import { DEFAULT_SCREENS, DEFAULT_SCREEN_BACKGROUND } from './defaults';
import type { ScreensSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { generateId } from './ids';
import { removeScreensById, updateScreensById } from './screenEdits';
import type { SliceContext } from './sliceContext';

// Deleting the last screen does nothing at all, so it takes no step either.
export const SCREEN_STEPS = {
  addScreen: 'push',
  deleteScreen: 'push',
  updateScreen: 'coalesce',
} as const satisfies HistorySteps<ScreensSlice>;

export function createScreensSlice(context: SliceContext): ScreensSlice {
  return {
    screens: DEFAULT_SCREENS,

    ...bindEdits<ScreensSlice>(context, SCREEN_STEPS, {
      addScreen: (state) => ({
        screens: [
          ...state.screens,
          {
            id: generateId(),
            name: `Screen ${state.screens.length + 1}`,
            backgroundColor: DEFAULT_SCREEN_BACKGROUND,
            widgets: [],
          },
        ],
        activeScreenIndex: state.screens.length,
        selectedWidgetId: null,
      }),

      deleteScreen: (state, id) => {
        if (state.screens.length <= 1) return null;
        const screens = removeScreensById(state.screens, id);
        return {
          screens,
          activeScreenIndex: Math.min(state.activeScreenIndex, screens.length - 1),
          selectedWidgetId: null,
        };
      },

      updateScreen: (state, id, changes) => ({ screens: updateScreensById(state.screens, id, changes) }),
    }),
  };
}
