/** A lamp or button is on only for true, 1, "1" and "true". */
export function isTruthy(value: unknown): boolean {
  return value === true || value === 1 || value === '1' || value === 'true';
}

/**
 * A live value as the previews write it: numbers with one decimal for the
 * widget data types REAL and FLOAT, else rounded (halves upwards) to a whole
 * number; every other value as its plain text form.
 */
export function formatValue(value: unknown, dataType: string | undefined): string {
  if (typeof value !== 'number') return String(value);
  if (dataType === 'REAL' || dataType === 'FLOAT') return value.toFixed(1);
  return String(Math.round(value) + 0);
}
