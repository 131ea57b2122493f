import type { PlcTag, PlcVariable } from './types';

/**
 * A tag's name made from a variable's name: every piece between underscores
 * gets a capital first letter and the pieces are joined by blanks. Empty
 * pieces stay, so "a__b" gives "A  B" and "_a" gives " A".
 */
export function tagNameFromVariable(variableName: string): string {
  return variableName
    .split('_')
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join(' ');
}

export function makeTag(variable: PlcVariable, plcIp: string): Omit<PlcTag, 'id'> {
  return {
    name: tagNameFromVariable(variable.name),
    plcVariable: variable.name,
    plcIp,
    dataType: variable.type,
    access: 'readwrite',
  };
}

/** The new name of a rename, or null when the trimmed text is empty and the name stays. */
export function renamedTagName(text: string): string | null {
  const name = text.trim();
  return name === '' ? null : name;
}
