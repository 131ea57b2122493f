import { CANVAS_HEIGHT, CANVAS_WIDTH } from '../model/canvasGeometry';
import { freePlace } from '../model/freePlace';
import { DRAG_WIDGET_TYPE, WIDGET_PALETTE } from '../model/palette';
import { SNAP_STEP } from '../model/snap';
import { DEFAULT_WIDGET_SIZES, useDesignerStore } from '../store';
import type { WidgetType } from '../model/types';
import { onActivationKey } from './keyActivation';
import { selectActiveScreen } from './selectors';

/** From the keyboard, which has no drop point, a widget goes to the first free place of the canvas. */
function addAtFreePlace(type: WidgetType) {
  const state = useDesignerStore.getState();
  const size = DEFAULT_WIDGET_SIZES.get(type)!;
  const place = freePlace(selectActiveScreen(state)?.widgets ?? [], size, {
    width: CANVAS_WIDTH,
    height: CANVAS_HEIGHT,
    step: SNAP_STEP,
  });
  state.addWidget(type, place.x, place.y);
}

/**
 * The palette: by pointer, widgets come from it by dragging only, a click
 * adds nothing; Enter or Space on a focused item adds its widget.
 */
export function WidgetPalette() {
  return (
    <div>
      {WIDGET_PALETTE.map((entry) => (
        <div
          key={entry.type}
          className="widget-palette-item"
          role="button"
          tabIndex={0}
          draggable
          onDragStart={(event) => {
            event.dataTransfer.setData(DRAG_WIDGET_TYPE, entry.type);
            event.dataTransfer.effectAllowed = 'copy';
          }}
          onKeyDown={onActivationKey(() => addAtFreePlace(entry.type))}
        >
          <div className="widget-palette-icon" aria-hidden="true">
            {entry.icon}
          </div>
          <span>{entry.label}</span>
        </div>
      ))}
    </div>
  );
}
