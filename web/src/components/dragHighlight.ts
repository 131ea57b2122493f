import { useEffect, useRef, useState, type DragEvent } from 'react';
import { carriesBinding } from '../model/bindingDrop';

/** Where a drag over the canvas is: over the drop zone, or over a widget that takes it as a binding. */
export type DragPlace = { over: 'zone' } | { over: 'widget'; widgetId: string } | null;

function samePlace(a: DragPlace, b: DragPlace): boolean {
  if (a === null || b === null) return a === b;
  if (a.over === 'widget' && b.over === 'widget') return a.widgetId === b.widgetId;
  return a.over === b.over;
}

/** The place of a drag over this element of the drop zone, carrying these data types. */
function placeOf(target: EventTarget, types: readonly string[]): DragPlace {
  const widget = target instanceof Element ? target.closest<HTMLElement>('[data-widget-id]') : null;
  if (widget?.dataset.widgetId !== undefined && carriesBinding(types))
    return { over: 'widget', widgetId: widget.dataset.widgetId };
  return { over: 'zone' };
}

/**
 * Where a drag over the canvas is, for its highlights: the drop zone shows
 * one while the drag is over it, except over a widget that takes the drag as
 * a binding, which then shows its own alone. The drop zone follows every
 * drag event inside it on the way down (the capture handlers), before a
 * widget keeps them to itself. The browser sends the enter of the element
 * the drag comes to before the leave of the one it comes from, so a leave of
 * the element entered last means the drag went somewhere outside the zone.
 * A drop or the end of the drag anywhere in the page clears the place.
 */
export function useCanvasDragPlace() {
  const [place, setPlace] = useState<DragPlace>(null);
  const enteredLast = useRef<EventTarget | null>(null);
  useEffect(() => {
    function ended() {
      enteredLast.current = null;
      setPlace(null);
    }
    window.addEventListener('dragend', ended, true);
    window.addEventListener('drop', ended, true);
    return () => {
      window.removeEventListener('dragend', ended, true);
      window.removeEventListener('drop', ended, true);
    };
  }, []);

  function follow(event: DragEvent) {
    const next = placeOf(event.target, event.dataTransfer.types);
    setPlace((current) => (samePlace(current, next) ? current : next));
  }
  const zoneFollowing = {
    onDragEnterCapture(event: DragEvent) {
      enteredLast.current = event.target;
      follow(event);
    },
    onDragOverCapture: follow,
    onDragLeaveCapture(event: DragEvent) {
      if (event.target !== enteredLast.current) return;
      enteredLast.current = null;
      setPlace(null);
    },
  };
  return [place, zoneFollowing] as const;
}
