import { NOT_A_NUMBER, NUMBER_TOO_LARGE, wholeNumberRange } from './fieldMessages';

/** How a number field's text reads. */
export type FieldReading =
  /** A value to store. */
  | { kind: 'number'; value: number }
  /** Text on its way to a number ("-", "1e", an emptied whole-number field): kept as typed, the value from before the edit stored, nothing said. */
  | { kind: 'unfinished' }
  /** Text the field does not take, with the reason shown at the field. */
  | { kind: 'refused'; message: string };

export type NumberRule = (text: string) => FieldReading;

// A decimal number as typed, and the beginnings of one. Number() alone would
// also take "0x10", "Infinity" and blanks inside.
const COMPLETE = /^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i;
const BEGUN = /^[+-]?(\d+\.?\d*(e[+-]?)?|\.\d*(\d(e[+-]?)?)?)?$/i;

/** Reads a decimal text as a number, when it is one; the empty text is unfinished. */
function readDecimal(text: string): FieldReading {
  const trimmed = text.trim();
  if (COMPLETE.test(trimmed)) {
    const value = Number(trimmed);
    return Number.isFinite(value) ? { kind: 'number', value } : { kind: 'refused', message: NUMBER_TOO_LARGE };
  }
  if (BEGUN.test(trimmed)) return { kind: 'unfinished' };
  return { kind: 'refused', message: NOT_A_NUMBER };
}

/** Any number, fractions and negatives included; an emptied field stores 0. */
export const anyNumber: NumberRule = (text) => (text.trim() === '' ? { kind: 'number', value: 0 } : readDecimal(text));

/** A whole number within the bounds; anything else is said at the field and not stored. */
export function wholeNumberFrom(lowest: number, highest: number): NumberRule {
  return (text) => {
    const reading = readDecimal(text);
    if (reading.kind === 'refused' && reading.message === NOT_A_NUMBER) return reading;
    if (reading.kind === 'unfinished') return reading;
    const value = reading.kind === 'number' ? reading.value : Number.NaN;
    if (Number.isInteger(value) && value >= lowest && value <= highest) return reading;
    return { kind: 'refused', message: wholeNumberRange(lowest, highest) };
  };
}

/** The reason a reading is not stored, or null. */
export function misfitOf(reading: FieldReading): string | null {
  return reading.kind === 'refused' ? reading.message : null;
}

/** What a number field holds when the page has just drawn it again. */
export interface NumberFieldMoment {
  /** The field's text as the input reports it. */
  text: string;
  /** The stored value as the field shows it. */
  shown: string;
  /** The shown text differs from the one of the previous drawing. */
  shownChanged: boolean;
  /** The field stored a value for the typing since the previous drawing. */
  typed: boolean;
  rule: NumberRule;
}

function valueOf(reading: FieldReading): number | null {
  return reading.kind === 'number' ? reading.value : null;
}

/**
 * The text a number field should hold after a drawing. What the user typed
 * stays as long as it reads as the stored number, so "1.50", "-0" and an
 * emptied field survive the keystroke that made them; a stored value that the
 * typing did not give (a position shown rounded) replaces it. Without
 * typing, the field follows the stored value when that changed from
 * elsewhere and otherwise keeps its text, unfinished and refused text
 * included.
 */
export function numberFieldText({ text, shown, shownChanged, typed, rule }: NumberFieldMoment): string {
  if (typed) {
    const value = valueOf(rule(text));
    // Text that gives no value stays as typed while the value before it is put back.
    return value === null || value === valueOf(rule(shown)) ? text : shown;
  }
  return shownChanged ? shown : text;
}

/**
 * An edit under way in a number field: the value that stood when the user
 * began typing. While the text gives no value (refused or unfinished) the
 * field puts that value back, so the value of a keystroke before a refused
 * one ("6553" of "65536", "12" of "12a") is never what stays stored. null
 * while no edit is under way.
 */
export type FieldEdit = { before: number } | null;

/** What one keystroke stores (null: nothing to store), and the edit it leaves. */
export function afterKeystroke(
  edit: FieldEdit,
  stored: number,
  reading: FieldReading,
): { edit: FieldEdit; store: number | null } {
  const ongoing = edit ?? { before: stored };
  if (reading.kind === 'number') return { edit: ongoing, store: reading.value };
  return { edit: ongoing, store: Object.is(stored, ongoing.before) ? null : ongoing.before };
}

/** The edit once the user leaves the field: refused text keeps it until it is mended, anything else ends it. */
export function editOnLeaving(edit: FieldEdit, reading: FieldReading): FieldEdit {
  return reading.kind === 'refused' ? edit : null;
}

/**
 * The text a field shows once the user leaves it: the stored value, except
 * for refused text, which stays with its reason until it is mended.
 */
export function textOnLeaving(text: string, shown: string, rule: NumberRule): string {
  return rule(text).kind === 'refused' ? text : shown;
}
