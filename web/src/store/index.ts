export { useDesignerStore, createDesignerStore, browserEnvironment } from './designerStore';
export type { DesignerStoreHook } from './designerStore';
export type { DesignerStore } from './designerState';
export type { DesignerEnvironment } from './sliceContext';
export { DEFAULT_SCREENS, DEFAULT_WIDGET_SIZES, isWidgetType } from './defaults';
export { generateId } from './ids';
export { UNDO_LIMIT, UNDO_COALESCE_MS } from './history';
export * from './types';
