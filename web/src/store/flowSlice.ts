import { exportHtml } from '../flows/exportFlow';
import { deployToEsp32, deployToRpi5 } from '../flows/deployFlows';
import { loadProject, saveProject } from '../flows/projectFlows';
import type { FlowSlice } from './designerState';
import type { HistorySteps } from './historySteps';
import type { SliceContext } from './sliceContext';

// None of the flows takes a step. Opening a project clears the history
// instead, once the new project is read and about to replace the open one.
export const FLOW_STEPS = {
  exportHtml: 'none',
  saveProject: 'none',
  loadProject: 'none',
  deployToRpi5: 'none',
  deployToEsp32: 'none',
} as const satisfies HistorySteps<FlowSlice>;

/** The flows that leave the page; each reports its outcome as one notification. */
export function createFlowSlice({ set, get, history, environment }: SliceContext): FlowSlice {
  const context = {
    set,
    get,
    clearUndoHistory: () => history.clearUndoHistory(),
    confirm: (question: string) => environment.confirm(question),
  };
  return {
    exportHtml: () => exportHtml(context),
    saveProject: () => saveProject(context),
    loadProject: () => loadProject(context),
    deployToRpi5: () => deployToRpi5(context),
    deployToEsp32: (address) => deployToEsp32(context, address),
  };
}
