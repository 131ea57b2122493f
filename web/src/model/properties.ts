import { DEFAULT_RPI5_PORT } from '../store/defaults';

/** The PLC value type names, in the order of their wire codes. */
export const PLC_DATA_TYPES = ['BOOL', 'BYTE', 'INT', 'DINT', 'REAL', 'TIME', 'STRING', 'WORD', 'DWORD'] as const;

/** A number field's text as a number; the empty text gives 0. */
export function numberOfText(text: string): number {
  return text === '' ? 0 : Number(text);
}

/** The port a field's text stands for: a positive number rounded down, else 8080. */
export function portFromText(text: string): number {
  const n = numberOfText(text);
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : DEFAULT_RPI5_PORT;
}

/** A widget type shown with each word's first letter upper case. */
export function typeTitle(type: string): string {
  return type.replace(/\b\w/g, (letter) => letter.toUpperCase());
}

/** Position and size fields show whole numbers (halves upwards) but store what was typed. */
export function wholeNumberText(value: number): string {
  return String(Math.round(value) + 0);
}
