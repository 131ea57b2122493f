import type { StoreApi } from 'zustand';
import type { DesignerStore } from '../store/designerState';

/** What a flow needs of the store: its state, its setter and the history reset. */
export interface FlowContext {
  get: StoreApi<DesignerStore>['getState'];
  set: StoreApi<DesignerStore>['setState'];
  clearUndoHistory(): void;
}
