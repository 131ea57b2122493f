import { wholeNumberFrom } from './numberField';

/** The PLC value type names, in the order of their wire codes. */
export const PLC_DATA_TYPES = ['BOOL', 'BYTE', 'INT', 'DINT', 'REAL', 'TIME', 'STRING', 'WORD', 'DWORD'] as const;

export const LOWEST_PORT = 1;
export const HIGHEST_PORT = 65535;

/** The port field takes what a device's port can be, and says so for anything else. */
export const portRule = wholeNumberFrom(LOWEST_PORT, HIGHEST_PORT);

export function isPort(value: number): boolean {
  return Number.isInteger(value) && value >= LOWEST_PORT && value <= HIGHEST_PORT;
}

/** A widget type shown with each word's first letter upper case. */
export function typeTitle(type: string): string {
  return type.replace(/\b\w/g, (letter) => letter.toUpperCase());
}

/** Position and size fields show whole numbers (halves upwards) but store what was typed. */
export function wholeNumberText(value: number): string {
  return String(Math.round(value) + 0);
}
