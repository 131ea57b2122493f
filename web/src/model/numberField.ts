import { numberOfText } from './properties';

/** What a number field holds when the page has just drawn it again. */
export interface NumberFieldMoment {
  /** The field's text as the input reports it. */
  text: string;
  /** The stored value as the field shows it. */
  shown: string;
  /** The shown text differs from the one of the previous drawing. */
  shownChanged: boolean;
  /** Typing that reads as a number, or an emptied field, was stored since the previous drawing. */
  typed: boolean;
}

/**
 * The text a number field should hold after a drawing. What the user typed
 * stays as long as it reads as the stored number, so "1.50", "-0" and an
 * emptied field survive the keystroke that made them; a stored value that the
 * typing did not give (a port put back to 8080, a position shown rounded)
 * replaces it. Without typing, the field follows the stored value when that
 * changed from elsewhere and otherwise keeps its text, unfinished text such
 * as "-" or "1e" included.
 */
export function numberFieldText({ text, shown, shownChanged, typed }: NumberFieldMoment): string {
  if (typed) return numberOfText(text) === numberOfText(shown) ? text : shown;
  return shownChanged ? shown : text;
}
