// Where a widget added without a drop point goes: the first place on the
// canvas where it overlaps no widget already there.

import type { Box } from './resize';

export interface Area {
  width: number;
  height: number;
  /** Candidate places lie this many units apart, starting one step from the canvas's corner. */
  step: number;
}

function overlaps(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/**
 * The first place, row by row from the top left, where a widget of `size`
 * fits inside the area without overlapping any of `boxes`. A canvas with no
 * such place takes it at the first place, over the others, rather than
 * refusing the widget.
 */
export function freePlace(
  boxes: readonly Box[],
  size: { width: number; height: number },
  area: Area,
): { x: number; y: number } {
  const first = { x: area.step, y: area.step };
  for (let y = first.y; y + size.height <= area.height; y += area.step) {
    for (let x = first.x; x + size.width <= area.width; x += area.step) {
      const place = { x, y, ...size };
      if (!boxes.some((box) => overlaps(place, box))) return { x, y };
    }
  }
  return first;
}
