import type { DesignerStore, HistorySlice } from './designerState';
import type { HistoryRestore } from './history';
import { bindEdits, type Change, type HistorySteps } from './historySteps';
import type { SliceContext } from './sliceContext';

// Undo and redo take no step: they move snapshots between the history's two
// lists themselves.
export const UNDO_STEPS = {
  undo: 'none',
  redo: 'none',
} as const satisfies HistorySteps<HistorySlice>;

/** The restored screens with nothing selected; the active screen moves to the last one when it is gone. */
function restoring(state: DesignerStore, restored: HistoryRestore | null): Change {
  if (restored === null) return null;
  return {
    ...restored,
    selectedWidgetId: null,
    activeScreenIndex: Math.min(state.activeScreenIndex, restored.screens.length - 1),
  };
}

export function createHistorySlice(context: SliceContext): HistorySlice {
  const { history } = context;
  return {
    canUndo: false,
    canRedo: false,

    // The restored screens share nothing with the ones they replace.
    ...bindEdits<HistorySlice>(context, UNDO_STEPS, {
      undo: (state) => restoring(state, history.undo(state.screens)),
      redo: (state) => restoring(state, history.redo(state.screens)),
    }),
  };
}
