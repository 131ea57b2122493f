import { exportHtml } from '../flows/exportFlow';
import { deployToEsp32, deployToRpi5 } from '../flows/deployFlows';
import { loadProject, saveProject } from '../flows/projectFlows';
import type { FlowSlice } from './designerState';
import type { SliceContext } from './sliceContext';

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
