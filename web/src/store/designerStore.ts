import { create } from 'zustand';
import { browserPlcTransport } from '../plc/transport';
import type { DesignerStore } from './designerState';
import { createDocumentSlice } from './documentSlice';
import { createFlowSlice } from './flowSlice';
import { createUndoHistory } from './history';
import { createNotificationSlice } from './notificationSlice';
import { createPlcSlice } from './plcSlice';
import type { DesignerEnvironment } from './sliceContext';
import { globalTimers } from './timers';
import { createViewSlice } from './viewSlice';

export const browserEnvironment: DesignerEnvironment = {
  timers: globalTimers,
  now: () => Date.now(),
  plcTransport: browserPlcTransport,
  confirm: (question) => window.confirm(question),
};

/** Makes one designer store with its undo history and PLC client beside it. */
export function createDesignerStore(environment: DesignerEnvironment = browserEnvironment) {
  return create<DesignerStore>()((set, get) => {
    const context = { set, get, history: createUndoHistory(environment.now), environment };
    return {
      ...createDocumentSlice(context),
      ...createViewSlice(context),
      ...createPlcSlice(context),
      ...createNotificationSlice(context),
      ...createFlowSlice(context),
    };
  });
}

export type DesignerStoreHook = ReturnType<typeof createDesignerStore>;

/** The page's one store, made when the page's script loads. */
export const useDesignerStore = createDesignerStore();
