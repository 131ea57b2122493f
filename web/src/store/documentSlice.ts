import {
  DEFAULT_LANGUAGE,
  DEFAULT_PLC_IP,
  DEFAULT_RPI5_PORT,
  DEFAULT_SCREENS,
  DEFAULT_SCREEN_BACKGROUND,
  DEFAULT_WIDGET_SIZES,
  isWidgetType,
  PASTE_OFFSET,
  WIDGET_DEFAULTS,
  WIDGET_MIN_SIZE,
} from './defaults';
import type { DocumentSlice } from './designerState';
import { generateId } from './ids';
import { firstLanguageOr, withTranslation, withoutLanguage } from './languages';
import {
  appendWidgets,
  editWidget,
  removeScreensById,
  removeWidget,
  topZIndex,
  updateScreensById,
} from './screenEdits';
import type { SliceContext } from './sliceContext';
import { collectTranslatableStrings } from './translatable';
import type { HmiWidget, WidgetType } from '../model/types';

function labelOf(type: WidgetType): string {
  return type.charAt(0).toUpperCase() + type.slice(1);
}

function newWidget(type: WidgetType, x: number, y: number): HmiWidget {
  const { width, height } = DEFAULT_WIDGET_SIZES.get(type)!;
  return {
    id: generateId(),
    type,
    x,
    y,
    width,
    height,
    label: labelOf(type),
    ...WIDGET_DEFAULTS,
  };
}

/**
 * The project document: screens and widgets with their undo history, tags,
 * alarm rules, access, languages, kiosk and deploy settings. Every screen
 * action names its history step first; the others only mark the project
 * changed.
 */
export function createDocumentSlice({ set, get, history }: SliceContext): DocumentSlice {
  return {
    screens: DEFAULT_SCREENS,
    isDirty: false,
    plcIp: DEFAULT_PLC_IP,
    tags: [],
    projectPath: null,
    scadaUrl: '',
    alarms: [],
    accessConfig: null,
    translations: {},
    defaultLanguage: DEFAULT_LANGUAGE,
    kioskMode: false,
    rpi5Ip: '',
    rpi5Port: DEFAULT_RPI5_PORT,
    canUndo: false,
    canRedo: false,

    // History: none; a running connection keeps its address.
    setPlcIp: (address) => set({ plcIp: address }),

    addTag: (tag) => set((state) => ({ tags: [...state.tags, { ...tag, id: generateId() }], isDirty: true })),
    removeTag: (id) => set((state) => ({ tags: state.tags.filter((tag) => tag.id !== id), isDirty: true })),
    renameTag: (id, name) =>
      set((state) => ({
        tags: state.tags.map((tag) => (tag.id === id ? { ...tag, name } : tag)),
        isDirty: true,
      })),

    // History: push.
    addScreen: () =>
      set((state) => ({
        ...history.pushUndoSnapshot(state.screens),
        screens: [
          ...state.screens,
          {
            id: generateId(),
            name: `Screen ${state.screens.length + 1}`,
            backgroundColor: DEFAULT_SCREEN_BACKGROUND,
            widgets: [],
          },
        ],
        activeScreenIndex: state.screens.length,
        selectedWidgetId: null,
      })),

    // History: push, but only when the project keeps at least one screen.
    deleteScreen: (id) =>
      set((state) => {
        if (state.screens.length <= 1) return state;
        const flags = history.pushUndoSnapshot(state.screens);
        const screens = removeScreensById(state.screens, id);
        return {
          ...flags,
          screens,
          activeScreenIndex: Math.min(state.activeScreenIndex, screens.length - 1),
          selectedWidgetId: null,
        };
      }),

    // History: coalesced.
    updateScreen: (id, changes) =>
      set((state) => ({
        ...history.pushUndoSnapshotCoalesced(state.screens),
        screens: updateScreensById(state.screens, id, changes),
      })),

    // History: push, only for one of the six types.
    addWidget: (type, x, y) =>
      set((state) => {
        if (!isWidgetType(type)) return state;
        const flags = history.pushUndoSnapshot(state.screens);
        const widget = newWidget(type, x, y);
        const screens = appendWidgets(state.screens, state.activeScreenIndex, [widget]);
        if (screens === state.screens) return flags;
        return { ...flags, screens, selectedWidgetId: widget.id };
      }),

    // History: coalesced.
    updateWidget: (id, changes) =>
      set((state) => ({
        ...history.pushUndoSnapshotCoalesced(state.screens),
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, ...changes })),
      })),

    // History: push.
    deleteWidget: (id) =>
      set((state) => ({
        ...history.pushUndoSnapshot(state.screens),
        screens: removeWidget(state.screens, state.activeScreenIndex, id),
        selectedWidgetId: state.selectedWidgetId === id ? null : state.selectedWidgetId,
      })),

    // History: none; the drag's beginWidgetDrag took the snapshot.
    moveWidget: (id, x, y) =>
      set((state) => ({
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, x, y })),
      })),

    // History: none; the drag's beginWidgetDrag took the snapshot.
    resizeWidget: (id, width, height) =>
      set((state) => ({
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({
          ...widget,
          width: Math.max(WIDGET_MIN_SIZE, width),
          height: Math.max(WIDGET_MIN_SIZE, height),
        })),
      })),

    // History: push, the only thing this action does.
    beginWidgetDrag: () => set((state) => history.pushUndoSnapshot(state.screens)),

    // History: coalesced.
    bindVariable: (id, variableName, dataType) =>
      set((state) => ({
        ...history.pushUndoSnapshotCoalesced(state.screens),
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) =>
          typeof dataType === 'string' && dataType !== ''
            ? { ...widget, variableName, dataType }
            : { ...widget, variableName },
        ),
      })),

    // History: push.
    addTemplateWidgets: (widgets) =>
      set((state) => {
        const flags = history.pushUndoSnapshot(state.screens);
        const added = widgets.map((widget) => ({ ...widget, id: generateId() }));
        const screens = appendWidgets(state.screens, state.activeScreenIndex, added);
        const last = screens === state.screens ? undefined : added[added.length - 1];
        return { ...flags, screens, selectedWidgetId: last?.id ?? null };
      }),

    // History: push; the top value is read before the step.
    bringToFront: (id) =>
      set((state) => {
        const top = topZIndex(state.screens[state.activeScreenIndex]);
        return {
          ...history.pushUndoSnapshot(state.screens),
          screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, zIndex: top + 1 })),
        };
      }),

    // History: push.
    sendToBack: (id) =>
      set((state) => ({
        ...history.pushUndoSnapshot(state.screens),
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, zIndex: 0 })),
      })),

    // History: push, only with a clipboard.
    pasteWidget: () =>
      set((state) => {
        const { clipboard } = state;
        if (clipboard === null) return state;
        const flags = history.pushUndoSnapshot(state.screens);
        const copy = { ...clipboard, id: generateId(), x: clipboard.x + PASTE_OFFSET, y: clipboard.y + PASTE_OFFSET };
        const screens = appendWidgets(state.screens, state.activeScreenIndex, [copy]);
        if (screens === state.screens) return flags;
        return { ...flags, screens, selectedWidgetId: copy.id };
      }),

    setScadaUrl: (address) => set({ scadaUrl: address, isDirty: true }),
    addAlarm: (rule) => set((state) => ({ alarms: [...state.alarms, { ...rule, id: generateId() }], isDirty: true })),
    removeAlarm: (id) => set((state) => ({ alarms: state.alarms.filter((rule) => rule.id !== id), isDirty: true })),
    updateAlarm: (id, changes) =>
      set((state) => ({
        alarms: state.alarms.map((rule) => (rule.id === id ? { ...rule, ...changes } : rule)),
        isDirty: true,
      })),
    setAccessConfig: (config) => set({ accessConfig: config, isDirty: true }),

    addLanguage: (code) =>
      set((state) => {
        if (Object.hasOwn(state.translations, code)) return state;
        return { translations: { ...state.translations, [code]: {} }, isDirty: true };
      }),
    removeLanguage: (code) =>
      set((state) => {
        const translations = withoutLanguage(state.translations, code);
        const defaultLanguage =
          state.defaultLanguage === code ? firstLanguageOr(translations) : state.defaultLanguage;
        return { translations, defaultLanguage, isDirty: true };
      }),
    setTranslation: (source, code, translation) =>
      set((state) => ({ translations: withTranslation(state.translations, source, code, translation), isDirty: true })),
    setDefaultLanguage: (code) => set({ defaultLanguage: code, isDirty: true }),
    collectTranslatableStrings: () => collectTranslatableStrings(get().screens, get().alarms),

    setKioskMode: (enabled) => set({ kioskMode: enabled, isDirty: true }),
    setRpi5Ip: (address) => set({ rpi5Ip: address, isDirty: true }),
    setRpi5Port: (port) => set({ rpi5Port: Number.isFinite(port) ? port : DEFAULT_RPI5_PORT, isDirty: true }),

    // History: the step itself; the restored screens share nothing with the replaced ones.
    undo: () =>
      set((state) => {
        const restored = history.undo(state.screens);
        if (restored === null) return state;
        return {
          ...restored,
          selectedWidgetId: null,
          activeScreenIndex: Math.min(state.activeScreenIndex, restored.screens.length - 1),
        };
      }),
    redo: () =>
      set((state) => {
        const restored = history.redo(state.screens);
        if (restored === null) return state;
        return {
          ...restored,
          selectedWidgetId: null,
          activeScreenIndex: Math.min(state.activeScreenIndex, restored.screens.length - 1),
        };
      }),
  };
}
