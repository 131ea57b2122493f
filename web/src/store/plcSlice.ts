import { createPlcClient } from '../plc/client';
import { nextDisplayFrame } from '../plc/displayFrame';
import type { PlcSlice } from './designerState';
import type { HistorySteps } from './historySteps';
import type { SliceContext } from './sliceContext';

export const PLC_STEPS = {
  connectPlc: 'none',
  disconnectPlc: 'none',
} as const satisfies HistorySteps<PlcSlice>;

/** The PLC connection: the client keeps its own state beside the store and writes these keys. */
export function createPlcSlice({ set, get, environment }: SliceContext): PlcSlice {
  const client = createPlcClient({
    readAddress: () => get().plcIp,
    setConnection: (connection) => set(connection),
    updateVariables: (update) =>
      set((state) => {
        const plcVariables = update(state.plcVariables);
        return plcVariables === state.plcVariables ? state : { plcVariables };
      }),
    reportError: (message) => get().showToast('error', message),
    transport: environment.plcTransport,
    timers: environment.timers,
    displayFrame: environment.displayFrame ?? nextDisplayFrame,
  });

  return {
    plcConnected: false,
    plcConnecting: false,
    plcRetrying: false,
    plcVariables: [],

    connectPlc: () => client.connect(),
    disconnectPlc: () => client.disconnect(),
  };
}
