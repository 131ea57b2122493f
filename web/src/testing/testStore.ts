import type { PlcTransport } from '../plc/transport';
import { createDesignerStore } from '../store/designerStore';
import type { DesignerEnvironment } from '../store/sliceContext';
import { globalTimers } from '../store/timers';

const noNetwork: PlcTransport = {
  fetch: () => Promise.reject(new TypeError('no network in this test')),
  createWebSocket: () => {
    throw new SyntaxError('no network in this test');
  },
};

/**
 * A store on the global (fakeable) timers and clock, with the given PLC
 * network; every question the store asks is answered yes unless told.
 */
export function makeTestStore(environment: Partial<DesignerEnvironment> = {}) {
  return createDesignerStore({
    timers: globalTimers,
    now: () => Date.now(),
    plcTransport: noNetwork,
    confirm: () => true,
    ...environment,
  });
}
