import type { HmiScreen, HmiWidget } from '../model/types';

// Pure edits of the screen list. Each returns a new list with new records on
// the changed path only and shares every other record; when nothing matches
// it returns the list it was given, so subscribers keyed on identity see no
// change.

export function replaceScreenAt(
  screens: HmiScreen[],
  index: number,
  edit: (screen: HmiScreen) => HmiScreen,
): HmiScreen[] {
  const screen = screens[index];
  if (screen === undefined) return screens;
  const edited = edit(screen);
  if (edited === screen) return screens;
  return screens.map((each, position) => (position === index ? edited : each));
}

export function updateScreensById(screens: HmiScreen[], id: string, changes: Partial<HmiScreen>): HmiScreen[] {
  if (!screens.some((screen) => screen.id === id)) return screens;
  return screens.map((screen) => (screen.id === id ? { ...screen, ...changes } : screen));
}

export function removeScreensById(screens: HmiScreen[], id: string): HmiScreen[] {
  return screens.filter((screen) => screen.id !== id);
}

function withWidgets(screen: HmiScreen, widgets: HmiWidget[]): HmiScreen {
  return widgets === screen.widgets ? screen : { ...screen, widgets };
}

export function editWidget(
  screens: HmiScreen[],
  screenIndex: number,
  widgetId: string,
  edit: (widget: HmiWidget) => HmiWidget,
): HmiScreen[] {
  return replaceScreenAt(screens, screenIndex, (screen) => {
    if (!screen.widgets.some((widget) => widget.id === widgetId)) return screen;
    return withWidgets(
      screen,
      screen.widgets.map((widget) => (widget.id === widgetId ? edit(widget) : widget)),
    );
  });
}

export function appendWidgets(screens: HmiScreen[], screenIndex: number, added: HmiWidget[]): HmiScreen[] {
  if (added.length === 0) return screens;
  return replaceScreenAt(screens, screenIndex, (screen) => withWidgets(screen, [...screen.widgets, ...added]));
}

export function removeWidget(screens: HmiScreen[], screenIndex: number, widgetId: string): HmiScreen[] {
  return replaceScreenAt(screens, screenIndex, (screen) => {
    if (!screen.widgets.some((widget) => widget.id === widgetId)) return screen;
    return withWidgets(
      screen,
      screen.widgets.filter((widget) => widget.id !== widgetId),
    );
  });
}

export function findWidget(screens: HmiScreen[], screenIndex: number, widgetId: string): HmiWidget | undefined {
  return screens[screenIndex]?.widgets.find((widget) => widget.id === widgetId);
}

/** The largest `zIndex` on the screen, where a widget without one counts as 0. */
export function topZIndex(screen: HmiScreen | undefined): number {
  return (screen?.widgets ?? []).reduce((top, widget) => Math.max(top, widget.zIndex ?? 0), 0);
}
