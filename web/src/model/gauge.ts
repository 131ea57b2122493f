// Geometry of the gauge preview: a half circle of radius 40 about (50, 55) in a
// 100 × 60 picture, filled from its left end clockwise over the top.

const CENTRE_X = 50;
const CENTRE_Y = 55;
const RADIUS = 40;

export interface Point {
  x: number;
  y: number;
}

/** The point of the upper half circle at the angle (0 the right end, 90 the top, 180 the left end). */
export function gaugePoint(angle: number): Point {
  const a = (angle * Math.PI) / 180;
  return { x: CENTRE_X + RADIUS * Math.cos(a), y: CENTRE_Y - RADIUS * Math.sin(a) };
}

/** The runtime gauge's thresholds: green, yellow from 0.8, red from 0.95. */
export function gaugeColor(ratio: number): string {
  if (ratio < 0.8) return '#22c55e';
  if (ratio < 0.95) return '#eab308';
  return '#ef4444';
}

/** Where a live value lies between min and max, limited to 0 .. 1; 0 without a numeric value. */
export function valueRatio(value: unknown, min: number, max: number): number {
  if (typeof value !== 'number') return 0;
  const span = max - min === 0 ? 1 : max - min;
  const ratio = (value - min) / span;
  if (Number.isNaN(ratio)) return 0;
  return Math.min(1, Math.max(0, ratio));
}

/**
 * A coordinate of the 100-unit pictures to a hundredth of a unit, far below
 * a pixel of any widget: a live value that moves less than that leaves the
 * picture as it is, so the widget is not drawn again for it.
 */
export function pictureCoordinate(value: number): number {
  return Math.round(value * 100) / 100;
}

/** The value arc's path: from the left end through ratio × 180 degrees. */
export function gaugeArcPath(ratio: number): string {
  const end = gaugePoint(180 - ratio * 180);
  return `M10,55 A40,40 0 0,1 ${pictureCoordinate(end.x)},${pictureCoordinate(end.y)}`;
}

/** Where the slider's fill ends and its knob stands, for the ratio. */
export function sliderKnobX(ratio: number): number {
  return pictureCoordinate(5 + ratio * 90);
}
