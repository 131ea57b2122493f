import { useShallow } from 'zustand/react/shallow';
import { useDesignerStore, type DesignerStore } from '../store';
import { selectActiveScreenIndex } from './selectors';

const selectScreenIds = (state: DesignerStore) => state.screens.map((screen) => screen.id);
const selectScreenNames = (state: DesignerStore) => state.screens.map((screen) => screen.name);

export function ScreenTabs() {
  const ids = useDesignerStore(useShallow(selectScreenIds));
  const names = useDesignerStore(useShallow(selectScreenNames));
  const activeScreenIndex = useDesignerStore(selectActiveScreenIndex);
  const { setActiveScreen, deleteScreen } = useDesignerStore.getState();
  return (
    <div className="screen-tabs">
      {ids.map((id, position) => (
        <div
          key={`${id}-${position}`}
          className={position === activeScreenIndex ? 'screen-tab active' : 'screen-tab'}
          onClick={() => setActiveScreen(position)}
        >
          {names[position]}
          {ids.length > 1 && (
            <span
              className="screen-tab-close"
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
