/** The eight handles of a selected widget, in the order they are drawn. */
export const RESIZE_DIRECTIONS = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'] as const;
export type ResizeDirection = (typeof RESIZE_DIRECTIONS)[number];

/** Handle resizing never makes a widget smaller than this, in canvas units. */
export const MIN_WIDGET_SIZE = 30;

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The box a handle drag gives, before snapping: the dragged edges follow the
 * pointer's movement (dx, dy in canvas units) and the opposite edges stay where
 * they were, also when the size stops at the minimum.
 */
export function resizeBox(start: Box, direction: ResizeDirection, dx: number, dy: number): Box {
  let width = start.width;
  let height = start.height;
  if (direction.includes('e')) width = start.width + dx;
  if (direction.includes('w')) width = start.width - dx;
  if (direction.includes('s')) height = start.height + dy;
  if (direction.includes('n')) height = start.height - dy;
  width = Math.max(MIN_WIDGET_SIZE, width);
  height = Math.max(MIN_WIDGET_SIZE, height);
  const x = direction.includes('w') ? start.x + start.width - width : start.x;
  const y = direction.includes('n') ? start.y + start.height - height : start.y;
  return { x, y, width, height };
}
