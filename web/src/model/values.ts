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

/** A gauge's or slider's value text: its number formatted, or "--" before a number came. */
export function shownNumber(value: unknown, dataType: string | undefined): string {
  return typeof value === 'number' ? formatValue(value, dataType) : '--';
}

// Nine significant digits tell every 32-bit float from its neighbours.
// The 32-bit integers of the wire (DINT, DWORD) lie within this.
const LARGEST_WORD = 2 ** 32 - 1;
const FLOAT32_MAX_DIGITS = 9;

/** Digits in exponent form ("1.5e-7", "-1.2e+21") written out in place. */
function positional(text: string): string {
  const [mantissa, exponentText] = text.split('e');
  if (exponentText === undefined) return text;
  const negative = mantissa.startsWith('-');
  const [whole, fraction = ''] = (negative ? mantissa.slice(1) : mantissa).split('.');
  const digits = whole + fraction;
  const point = whole.length + Number(exponentText);
  const written =
    point <= 0
      ? `0.${'0'.repeat(-point)}${digits}`
      : point >= digits.length
        ? digits + '0'.repeat(point - digits.length)
        : `${digits.slice(0, point)}.${digits.slice(point)}`;
  return negative ? `-${written}` : written;
}

/**
 * The shortest decimal that reads back as the same 32-bit float, in plain
 * positional notation. The PLC sends REAL values as 32-bit floats, which
 * the page holds as 64-bit numbers carrying the float's exact binary value
 * (51.16 arrives as 51.15999984741211); this writes the number the PLC meant.
 */
function shortestFloat32(value: number): string {
  for (let digits = 1; digits < FLOAT32_MAX_DIGITS; digits++) {
    const text = value.toPrecision(digits);
    if (Math.fround(Number(text)) === value) return positional(text);
  }
  return positional(value.toPrecision(FLOAT32_MAX_DIGITS));
}

/**
 * A live PLC value as the variables list and the text preview write it: a
 * fractional number that a 32-bit float holds exactly (a REAL off the wire)
 * in its shortest form, every other value as its plain text form. Whole
 * numbers of 32 bits keep their plain form, so a DINT of 123456792 is not
 * rounded to the nearest short float.
 */
export function formatLiveValue(value: unknown): string {
  if (typeof value !== 'number' || !Number.isFinite(value) || Math.fround(value) !== value) return String(value);
  if (Number.isInteger(value) && Math.abs(value) <= LARGEST_WORD) return String(value);
  return shortestFloat32(value);
}
