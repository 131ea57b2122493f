/** Wire type code to type name; every other code reads "UNKNOWN". */
export const PLC_TYPE_NAMES: readonly string[] = [
  'BOOL',
  'BYTE',
  'INT',
  'DINT',
  'REAL',
  'TIME',
  'STRING',
  'WORD',
  'DWORD',
];

export const UNKNOWN_TYPE = 'UNKNOWN';

export const PlcTypeCode = { BOOL: 0, REAL: 4, WORD: 7, DWORD: 8 } as const;

export function plcTypeName(code: number): string {
  return PLC_TYPE_NAMES[code] ?? UNKNOWN_TYPE;
}
