/** Positions snap to multiples of this many canvas units while snap is on. */
export const SNAP_STEP = 10;

/** Rounds to the nearest multiple of the snap step, halves upwards (15 → 20, −15 → −10). */
export function snap(value: number, enabled: boolean): number {
  if (!enabled) return value;
  // Adding 0 turns a rounded −0 into 0, so a snapped position never prints as "-0".
  return Math.round(value / SNAP_STEP) * SNAP_STEP + 0;
}
