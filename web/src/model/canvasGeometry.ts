/** Size of the drop zone in canvas units (one unit is one CSS pixel at zoom 1). */
export const CANVAS_WIDTH = 1024;
export const CANVAS_HEIGHT = 600;
/** Space around the drop zone, in pixels, on each side. */
export const FRAME_MARGIN = 24;
export const ZOOM_STEP = 0.1;

export interface ScreenRect {
  left: number;
  top: number;
}

/** A pointer position on screen turned into canvas units of the scaled drop zone. */
export function canvasPoint(clientX: number, clientY: number, zone: ScreenRect, zoom: number) {
  return { x: (clientX - zone.left) / zoom, y: (clientY - zone.top) / zoom };
}

/** Whole percent for the zoom label. */
export function zoomLabel(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}
