import { useLayoutEffect, useRef } from 'react';
import { useShallow } from 'zustand/react/shallow';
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

  return (
    <div className="screen-tabs" ref={strip}>
      {ids.map((id, position) => (
        <div
          key={`${id}-${position}`}
          className={position === activeScreenIndex ? 'screen-tab active' : 'screen-tab'}
          onClick={() => setActiveScreen(position)}
        >
          {names[position] === '' ? <span className="screen-tab-unnamed">{UNNAMED_SCREEN}</span> : names[position]}
          {ids.length > 1 && (
            <button
              className="screen-tab-close"
              onClick={(event) => {
                event.stopPropagation();
                deleteScreen(id);
              }}
            >
              x
            </button>
          )}
        </div>
      ))}
    </div>
  );
}
