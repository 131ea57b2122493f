import type { StoreApi } from 'zustand';
import type { DesignerStore } from '../store/designerState';

/** What a flow needs of the store: its state, its setter, the history reset and the page's questions. */
export interface FlowContext {
  get: StoreApi<DesignerStore>['getState'];
  set: StoreApi<DesignerStore>['setState'];
  clearUndoHistory(): void;
  confirm(question: string): boolean | Promise<boolean>;
}
