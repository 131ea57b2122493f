import type { HmiWidget, WidgetType } from '../model/types';
import { DEFAULT_WIDGET_SIZES, isWidgetType, PASTE_OFFSET, WIDGET_DEFAULTS, WIDGET_MIN_SIZE } from './defaults';
import type { WidgetsSlice } from './designerState';
import { bindEdits, type HistorySteps } from './historySteps';
import { generateId } from './ids';
import { appendWidgets, editWidget, removeWidget, topZIndex } from './screenEdits';
import type { SliceContext } from './sliceContext';

// A drag pushes once, at mouse-down, through beginWidgetDrag; the moves and
// resizes it makes take no step of their own, so one undo takes back the
// whole gesture. Adding a type that is none of the six, and pasting with an
// empty clipboard, do nothing at all and take no step either.
export const WIDGET_STEPS = {
  addWidget: 'push',
  updateWidget: 'coalesce',
  deleteWidget: 'push',
  moveWidget: 'none',
  resizeWidget: 'none',
  beginWidgetDrag: 'push',
  bindVariable: 'coalesce',
  addTemplateWidgets: 'push',
  bringToFront: 'push',
  sendToBack: 'push',
  pasteWidget: 'push',
} as const satisfies HistorySteps<WidgetsSlice>;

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

export function createWidgetsSlice(context: SliceContext): WidgetsSlice {
  return bindEdits<WidgetsSlice>(context, WIDGET_STEPS, {
    addWidget: (state, type, x, y) => {
      if (!isWidgetType(type)) return null;
      const widget = newWidget(type, x, y);
      const screens = appendWidgets(state.screens, state.activeScreenIndex, [widget]);
      if (screens === state.screens) return {};
      return { screens, selectedWidgetId: widget.id };
    },

    updateWidget: (state, id, changes) => ({
      screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, ...changes })),
    }),

    deleteWidget: (state, id) => ({
      screens: removeWidget(state.screens, state.activeScreenIndex, id),
      selectedWidgetId: state.selectedWidgetId === id ? null : state.selectedWidgetId,
    }),

    moveWidget: (state, id, x, y) => ({
      screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, x, y })),
    }),

    resizeWidget: (state, id, width, height) => ({
      screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({
        ...widget,
        width: Math.max(WIDGET_MIN_SIZE, width),
        height: Math.max(WIDGET_MIN_SIZE, height),
      })),
    }),

    // The step is all this action does.
    beginWidgetDrag: () => ({}),

    bindVariable: (state, id, variableName, dataType) => ({
      screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) =>
        typeof dataType === 'string' && dataType !== ''
          ? { ...widget, variableName, dataType }
          : { ...widget, variableName },
      ),
    }),

    addTemplateWidgets: (state, widgets) => {
      const added = widgets.map((widget) => ({ ...widget, id: generateId() }));
      const screens = appendWidgets(state.screens, state.activeScreenIndex, added);
      const last = screens === state.screens ? undefined : added[added.length - 1];
      return { screens, selectedWidgetId: last?.id ?? null };
    },

    bringToFront: (state, id) => {
      const top = topZIndex(state.screens[state.activeScreenIndex]);
      return {
        screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, zIndex: top + 1 })),
      };
    },

    sendToBack: (state, id) => ({
      screens: editWidget(state.screens, state.activeScreenIndex, id, (widget) => ({ ...widget, zIndex: 0 })),
    }),

    pasteWidget: (state) => {
      const { clipboard } = state;
      if (clipboard === null) return null;
      const copy = { ...clipboard, id: generateId(), x: clipboard.x + PASTE_OFFSET, y: clipboard.y + PASTE_OFFSET };
      const screens = appendWidgets(state.screens, state.activeScreenIndex, [copy]);
      if (screens === state.screens) return {};
      return { screens, selectedWidgetId: copy.id };
    },
  });
}
