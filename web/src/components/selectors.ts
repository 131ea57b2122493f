// Selectors shared by the designer's components, declared once so every
// subscription compares the same function's results.
import type { DesignerStore } from '../store';
import type { HmiWidget, PlcVariable } from '../model/types';
import { collectTranslatableStrings } from '../store/translatable';

export const selectActiveScreenIndex = (state: DesignerStore) => state.activeScreenIndex;
export const selectActiveScreen = (state: DesignerStore) => state.screens[state.activeScreenIndex];
export const selectSelectedWidgetId = (state: DesignerStore) => state.selectedWidgetId;
export const selectZoom = (state: DesignerStore) => state.zoom;
export const selectTheme = (state: DesignerStore) => state.theme;
export const selectIsDirty = (state: DesignerStore) => state.isDirty;
export const selectToast = (state: DesignerStore) => state.toast;

/** The list's items by their key, each key with its first item, made again only when the list changes. */
function indexedOnce<Item>(keyOf: (item: Item) => string): (list: readonly Item[]) => Map<string, Item> {
  let indexed: { list: readonly Item[]; byKey: Map<string, Item> } | null = null;
  return (list) => {
    if (indexed?.list !== list) {
      const byKey = new Map<string, Item>();
      for (const item of list) if (!byKey.has(keyOf(item))) byKey.set(keyOf(item), item);
      indexed = { list, byKey };
    }
    return indexed.byKey;
  };
}

// Every placed widget follows its own record at every store change, so the
// screen's widgets are indexed once per change of the list rather than
// searched by each of them: on a screen of 500 widgets a search each was a
// quarter of a million comparisons per keystroke or drag step.
const widgetsById = indexedOnce<HmiWidget>((widget) => widget.id);

// Every bound widget looks its value up at every store change, and the list
// changes once per display frame while values come in: a search of a
// thousand names for each of hundreds of widgets took whole frames.
const variablesByName = indexedOnce<PlcVariable>((variable) => variable.name);

/** A widget of the active screen by its id, the first of that id. */
export function activeWidgetOf(state: DesignerStore, id: string): HmiWidget | undefined {
  const widgets = selectActiveScreen(state)?.widgets;
  return widgets === undefined ? undefined : widgetsById(widgets).get(id);
}

/** The live value of a variable: the value of the first entry of that name, undefined without one. */
export function liveValueOf(state: DesignerStore, variableName: string): unknown {
  if (variableName === '') return undefined;
  return variablesByName(state.plcVariables).get(variableName)?.value;
}

let variableNames: { variables: PlcVariable[]; names: string[] } | null = null;

/**
 * The names of the variables in their order. A frame of new values keeps the
 * names, and then gives back the same list, so the variables list does not
 * follow the values.
 */
export function selectVariableNames(state: DesignerStore): string[] {
  const variables = state.plcVariables;
  if (variableNames?.variables === variables) return variableNames.names;
  const names = variables.map((variable) => variable.name);
  const previous = variableNames?.names;
  const same =
    previous !== undefined &&
    previous.length === names.length &&
    previous.every((name, index) => name === names[index]);
  variableNames = { variables, names: same ? previous : names };
  return variableNames.names;
}

let translatableMemo: { screens: unknown; alarms: unknown; sources: string[] } | null = null;

/**
 * The texts to translate, worked out again only when the screens or the
 * alarm rules have changed: the languages panel follows them on every store
 * change, and a PLC frame or a drag step would otherwise walk every widget
 * of the project.
 */
export function selectTranslatableSources(state: DesignerStore): string[] {
  if (
    translatableMemo === null ||
    translatableMemo.screens !== state.screens ||
    translatableMemo.alarms !== state.alarms
  ) {
    translatableMemo = {
      screens: state.screens,
      alarms: state.alarms,
      sources: collectTranslatableStrings(state.screens, state.alarms),
    };
  }
  return translatableMemo.sources;
}
