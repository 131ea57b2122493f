import { resizeBox, type Box, type ResizeDirection } from './resize';
import { snap } from './snap';

/**
 * What a mouse-down on a widget or one of its handles remembers: the pointer,
 * the widget's box, and the zoom and snap setting in force at that moment,
 * which hold for the whole gesture.
 */
export interface GestureStart {
  handle: ResizeDirection | null;
  pointerX: number;
  pointerY: number;
  box: Box;
  zoom: number;
  snapOn: boolean;
}

/** Where a moving pointer puts the widget: a snapped position, and a size while resizing. */
export interface GestureFrame {
  x: number;
  y: number;
  size: { width: number; height: number } | null;
}

export function gestureFrame(start: GestureStart, pointerX: number, pointerY: number): GestureFrame {
  const dx = (pointerX - start.pointerX) / start.zoom;
  const dy = (pointerY - start.pointerY) / start.zoom;
  if (start.handle === null) {
    return { x: snap(start.box.x + dx, start.snapOn), y: snap(start.box.y + dy, start.snapOn), size: null };
  }
  const box = resizeBox(start.box, start.handle, dx, dy);
  return {
    x: snap(box.x, start.snapOn),
    y: snap(box.y, start.snapOn),
    size: { width: box.width, height: box.height },
  };
}

/** Whether a frame puts the widget anywhere else, or at another size, than where the gesture began. */
export function changesBox(start: GestureStart, frame: GestureFrame): boolean {
  const { box } = start;
  if (frame.x !== box.x || frame.y !== box.y) return true;
  return frame.size !== null && (frame.size.width !== box.width || frame.size.height !== box.height);
}
