import { useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { positionAfterKey } from '../model/keyboard';
import { useDesignerStore, type DesignerStore } from '../store';
import { revealWithin } from './revealWithin';
import { selectActiveScreenIndex } from './selectors';

const selectScreenIds = (state: DesignerStore) => state.screens.map((screen) => screen.id);
const selectScreenNames = (state: DesignerStore) => state.screens.map((screen) => screen.name);

// What the tab of a screen without a name shows, so that it can be seen and hit.
const UNNAMED_SCREEN = '(no name)';

export function ScreenTabs() {
  const ids = useDesignerStore(useShallow(selectScreenIds));
  const names = useDesignerStore(useShallow(selectScreenNames));
  const activeScreenIndex = useDesignerStore(selectActiveScreenIndex);
  const { setActiveScreen, deleteScreen } = useDesignerStore.getState();
  const strip = useRef<HTMLDivElement>(null);

  // The strip scrolls once its rows are full; a screen that becomes active,
  // a new one among them, is scrolled into sight.
  useLayoutEffect(() => {
    const active = strip.current?.children[activeScreenIndex];
    if (strip.current && active instanceof HTMLElement) revealWithin(strip.current, active, 'y');
  }, [activeScreenIndex, ids.length]);

  // The tabs are one stop of the Tab key, the active tab; the arrow keys go
  // from tab to tab and switch the screen as they go, and Delete closes the
  // focused tab's screen, which is what its close mark does for the pointer.
  // Delete on a tab is the tab's even with one screen left, so it never
  // reaches the shortcut that deletes the selected widget.
  function keyDown(event: KeyboardEvent, position: number, id: string) {
    if (event.key === 'Delete') {
      event.preventDefault();
      event.stopPropagation();
      if (ids.length > 1) deleteScreen(id);
      return;
    }
    const next = positionAfterKey(event.key, position, ids.length, 'horizontal');
    if (next === null || event.metaKey || event.ctrlKey || event.altKey) return;
    event.preventDefault();
    setActiveScreen(next);
    const tab = strip.current?.children[next];
    if (tab instanceof HTMLElement) tab.focus();
  }

  return (
    <div className="screen-tabs" ref={strip} role="tablist" aria-label="Screens" data-focus-list=".screen-tab">
      {ids.map((id, position) => (
        <div
          key={`${id}-${position}`}
          className={position === activeScreenIndex ? 'screen-tab active' : 'screen-tab'}
          role="tab"
          aria-selected={position === activeScreenIndex}
          aria-keyshortcuts={ids.length > 1 ? 'Delete' : undefined}
          tabIndex={position === activeScreenIndex ? 0 : -1}
          onClick={() => setActiveScreen(position)}
          onKeyDown={(event) => keyDown(event, position, id)}
        >
          {names[position] === '' ? <span className="screen-tab-unnamed">{UNNAMED_SCREEN}</span> : names[position]}
          {/* A mark for the pointer inside the tab: a button there would be a
              control inside a control, which assistive technology cannot
              tell apart; the keyboard closes a tab with Delete. */}
          {ids.length > 1 && (
            <span
              className="screen-tab-close"
              aria-hidden="true"
              onClick={(event) => {
                event.stopPropagation();
                deleteScreen(id);
              }}
            >
              x
            </span>
          )}
        </div>
      ))}
    </div>
  );
}
