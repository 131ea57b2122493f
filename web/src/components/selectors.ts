// Selectors shared by the designer's components, declared once so every
// subscription compares the same function's results.
import type { DesignerStore } from '../store';
import { collectTranslatableStrings } from '../store/translatable';

export const selectActiveScreenIndex = (state: DesignerStore) => state.activeScreenIndex;
export const selectActiveScreen = (state: DesignerStore) => state.screens[state.activeScreenIndex];
export const selectSelectedWidgetId = (state: DesignerStore) => state.selectedWidgetId;
export const selectZoom = (state: DesignerStore) => state.zoom;
export const selectTheme = (state: DesignerStore) => state.theme;
export const selectIsDirty = (state: DesignerStore) => state.isDirty;
export const selectToast = (state: DesignerStore) => state.toast;

/** The live value of a variable: the value of the first entry of that name, undefined without one. */
export function liveValueOf(state: DesignerStore, variableName: string): unknown {
  if (variableName === '') return undefined;
  return state.plcVariables.find((variable) => variable.name === variableName)?.value;
}

let translatableMemo: { screens: unknown; alarms: unknown; sources: string[] } | null = null;

/**
 * The texts to translate, worked out again only when the screens or the
 * alarm rules have changed: the languages panel follows them on every store
 * change, and a PLC frame or a drag step would otherwise walk every widget
 * of the project.
 */
export function selectTranslatableSources(state: DesignerStore): string[] {
  if (translatableMemo === null || translatableMemo.screens !== state.screens || translatableMemo.alarms !== state.alarms) {
    translatableMemo = { screens: state.screens, alarms: state.alarms, sources: collectTranslatableStrings(state.screens, state.alarms) };
  }
  return translatableMemo.sources;
}
