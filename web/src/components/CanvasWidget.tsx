import {
  memo,
  useCallback,
  useLayoutEffect,
  useMemo,
  useRef,
  type DragEvent,
  type KeyboardEvent,
  type MouseEvent as ReactMouseEvent,
} from 'react';
import { bindingOfDrop, carriesBinding } from '../model/bindingDrop';
import { nudgedPosition } from '../model/keyboard';
import { liveLook } from '../model/liveLook';
import { DRAG_TAG, DRAG_VARIABLE } from '../model/palette';
import { RESIZE_DIRECTIONS, type ResizeDirection } from '../model/resize';
import { SNAP_STEP } from '../model/snap';
import { changesBox, gestureFrame, type GestureStart } from '../model/widgetGesture';
import { useDesignerStore, type DesignerStore } from '../store';
import type { HmiWidget } from '../model/types';
import { previewFor } from './previews/previewRegistry';
import { WidgetVarLabel } from './previews/WidgetVarLabel';
import { activeWidgetOf, liveValueOf } from './selectors';

// The drawing fills the frame and is clipped to it, so a new live value lays
// out and paints this box alone, never the canvas around it.
const CONTENT_CONTAINMENT = { contain: 'strict' } as const;

interface CanvasWidgetProps {
  widgetId: string;
  selected: boolean;
  isTagTarget: boolean;
  snapOn: boolean;
}

/**
 * The click that follows a gesture's mouse-up goes to the nearest element
 * holding both ends, which is the drop zone when the pointer left the widget
 * (a resize past the minimum); that click would clear the selection the
 * gesture just made, so it is dropped before it reaches the page.
 */
function swallowClosingClick() {
  function swallow(event: MouseEvent) {
    event.stopPropagation();
  }
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, { capture: true }), 0);
}

/**
 * The mouse-down's default action is cancelled (no text selection, no native
 * drag of the preview), which also keeps the focus where it was: the field
 * the user left would still take Delete, Backspace and the shortcuts meant
 * for the widget. So the press gives the focus to the widget, where the
 * arrow keys and Delete act on it, without scrolling the canvas under the
 * pointer.
 */
function focusWidget(pressed: EventTarget) {
  const frame = pressed instanceof Element ? pressed.closest<HTMLElement>('.canvas-widget') : null;
  frame?.focus({ preventScroll: true });
}

/**
 * A move or resize from mouse-down to the next mouse-up anywhere: the
 * document listeners live exactly that long. The undo snapshot is taken when
 * the widget first changes, before that change, so it undoes the whole
 * gesture, and a click that only selects leaves the project unchanged.
 */
function followGesture(id: string, start: GestureStart) {
  const { moveWidget, resizeWidget, beginWidgetDrag } = useDesignerStore.getState();
  let changing = false;
  function moving(event: MouseEvent) {
    const frame = gestureFrame(start, event.clientX, event.clientY);
    if (!changing) {
      if (!changesBox(start, frame)) return;
      changing = true;
      beginWidgetDrag();
    }
    moveWidget(id, frame.x, frame.y);
    if (frame.size) resizeWidget(id, frame.size.width, frame.size.height);
  }
  function released() {
    document.removeEventListener('mousemove', moving);
    document.removeEventListener('mouseup', released);
    swallowClosingClick();
  }
  document.addEventListener('mousemove', moving);
  document.addEventListener('mouseup', released);
}

/**
 * The widget's live value, kept as it was while the preview would look the
 * same with the new one: a frame of new values then redraws only the
 * widgets whose shown text or picture changes.
 */
function liveValueSelector(record: HmiWidget | undefined) {
  let shown: { value: unknown; look: string } | null = null;
  return (state: DesignerStore): unknown => {
    if (record === undefined) return undefined;
    const value = liveValueOf(state, record.variableName);
    if (shown !== null && Object.is(shown.value, value)) return shown.value;
    const look = liveLook(record, value);
    if (shown === null || shown.look !== look) shown = { value, look };
    return shown.value;
  };
}

function CanvasWidgetFrame({ widgetId, selected, isTagTarget, snapOn }: CanvasWidgetProps) {
  const selectRecord = useCallback((state: DesignerStore) => activeWidgetOf(state, widgetId), [widgetId]);
  const record = useDesignerStore(selectRecord);
  const selectValue = useMemo(() => liveValueSelector(record), [record]);
  const value = useDesignerStore(selectValue);
  const frame = useRef<HTMLDivElement>(null);

  // The focus follows the selection from one widget to another (a paste, a
  // template), so the keys act on the widget that shows as selected.
  useLayoutEffect(() => {
    const focused = document.activeElement;
    if (!selected || frame.current === null || focused === frame.current) return;
    if (focused instanceof HTMLElement && focused.classList.contains('canvas-widget')) frame.current.focus();
  }, [selected]);

  if (record === undefined) return null;
  const widget: HmiWidget = record;
  // previewFor looks the component up in a module-level table and makes
  // none, so each widget type keeps one component across renders.
  const Preview = previewFor(widget.type);
  const bound = widget.variableName !== '';

  function pressed(event: ReactMouseEvent, handle: ResizeDirection | null) {
    event.preventDefault();
    event.stopPropagation();
    focusWidget(event.currentTarget);
    const { selectWidget, zoom } = useDesignerStore.getState();
    selectWidget(widget.id);
    const box = { x: widget.x, y: widget.y, width: widget.width, height: widget.height };
    followGesture(widget.id, { handle, pointerX: event.clientX, pointerY: event.clientY, box, zoom, snapOn });
  }

  // A tag or variable is taken already as the drag enters the widget (the
  // browser refuses a drop that follows the enter at once unless the enter
  // was taken); other drags go on to the drop zone. The drop zone follows
  // where the drag is for the highlights.
  function takeBinding(event: DragEvent) {
    if (!carriesBinding(event.dataTransfer.types)) return;
    event.preventDefault();
    event.stopPropagation();
    event.dataTransfer.dropEffect = 'copy';
  }

  function drop(event: DragEvent) {
    if (!carriesBinding(event.dataTransfer.types)) return;
    event.preventDefault();
    event.stopPropagation();
    const binding = bindingOfDrop(event.dataTransfer.getData(DRAG_TAG), event.dataTransfer.getData(DRAG_VARIABLE));
    if (binding) useDesignerStore.getState().bindVariable(widget.id, binding.variableName, binding.dataType);
  }

  // The focused widget takes Delete and Backspace itself, so they never
  // reach the shortcut for the selected widget as well, and moves with the
  // arrow keys: one grid step, one unit with Shift.
  function keyDown(event: KeyboardEvent) {
    if (event.target !== event.currentTarget || event.metaKey || event.ctrlKey || event.altKey) return;
    const store = useDesignerStore.getState();
    if (event.key === 'Delete' || event.key === 'Backspace') {
      event.preventDefault();
      event.stopPropagation();
      store.deleteWidget(widget.id);
      return;
    }
    const position = nudgedPosition(widget, event.key, { fine: event.shiftKey, snapOn, gridStep: SNAP_STEP });
    if (position === null) return;
    event.preventDefault();
    if (!selected) store.selectWidget(widget.id);
    store.updateWidget(widget.id, position);
  }

  const classes = ['canvas-widget', selected && 'selected', isTagTarget && 'drag-over-tag'].filter(Boolean).join(' ');
  return (
    <div
      className={classes}
      ref={frame}
      data-widget-id={widget.id}
      role="button"
      tabIndex={0}
      style={{ left: widget.x, top: widget.y, width: widget.width, height: widget.height, zIndex: widget.zIndex ?? 0 }}
      onMouseDown={(event) => pressed(event, null)}
      onFocus={(event) => {
        if (event.target === event.currentTarget && !selected) useDesignerStore.getState().selectWidget(widget.id);
      }}
      onKeyDown={keyDown}
      onDragEnter={takeBinding}
      onDragOver={takeBinding}
      onDrop={drop}
    >
      <div className="canvas-widget-content" style={CONTENT_CONTAINMENT}>
        {/* eslint-disable-next-line react-hooks/static-components -- a component of the module's table, see above */}
        {Preview && <Preview widget={widget} value={value} />}
        {bound && !Preview && <WidgetVarLabel name={widget.variableName} />}
      </div>
      <div
        className={`widget-binding-dot ${bound ? 'bound' : 'unbound'}`}
        title={bound ? widget.variableName : 'Not bound'}
      />
      {selected &&
        RESIZE_DIRECTIONS.map((direction) => (
          <div
            key={direction}
            className={`resize-handle resize-handle-${direction}`}
            onMouseDown={(event) => pressed(event, direction)}
          />
        ))}
    </div>
  );
}

/** One placed widget by its id; it redraws only when its own record, selection or live value changes. */
export const CanvasWidget = memo(CanvasWidgetFrame);
