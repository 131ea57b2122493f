import type { StoreApi } from 'zustand';
import type { DisplayFrame } from '../plc/displayFrame';
import type { PlcTransport } from '../plc/transport';
import type { DesignerStore } from './designerState';
import type { UndoHistory } from './history';
import type { Timers } from './timers';

/** What the page's surroundings give the store: time, the PLC bridge's network and the page's questions. */
export interface DesignerEnvironment {
  timers: Timers;
  now: () => number;
  plcTransport: PlcTransport;
  /** When live PLC values are written to the store; the page's next animation frame unless given. */
  displayFrame?: DisplayFrame;
  /** Asks the user a yes/no question with the page's confirmation prompt. */
  confirm(question: string): boolean | Promise<boolean>;
}

/** Handed to every slice: the store's setter and getter, the history and the environment. */
export interface SliceContext {
  set: StoreApi<DesignerStore>['setState'];
  get: StoreApi<DesignerStore>['getState'];
  history: UndoHistory;
  environment: DesignerEnvironment;
}
