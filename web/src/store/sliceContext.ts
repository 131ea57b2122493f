import type { StoreApi } from 'zustand';
import type { PlcTransport } from '../plc/transport';
import type { DesignerStore } from './designerState';
import type { UndoHistory } from './history';
import type { Timers } from './timers';

/** What the page's surroundings give the store: time and the PLC bridge's network. */
export interface DesignerEnvironment {
  timers: Timers;
  now: () => number;
  plcTransport: PlcTransport;
}

/** Handed to every slice: the store's setter and getter, the history and the environment. */
export interface SliceContext {
  set: StoreApi<DesignerStore>['setState'];
  get: StoreApi<DesignerStore>['getState'];
  history: UndoHistory;
  environment: DesignerEnvironment;
}
