import type { PlcVariable } from '../model/types';
import { UNKNOWN_TYPE } from './typeNames';

/**
 * Merges one frame's records (or several frames' merged) into the variable list. Known names keep their
 * place (a name listed twice collapses to its first place with its last
 * record) and take the new value, and the new type unless the frame's type is
 * unknown; new names follow in order of first appearance. Untouched entries
 * keep their identity, and a frame without records gives back the same list.
 */
export function mergePlcVariables(current: PlcVariable[], records: readonly PlcVariable[]): PlcVariable[] {
  if (records.length === 0) return current;
  const byName = new Map<string, PlcVariable>();
  for (const variable of current) byName.set(variable.name, variable);
  for (const record of records) {
    const known = byName.get(record.name);
    if (known === undefined) {
      byName.set(record.name, { name: record.name, type: record.type, value: record.value });
      continue;
    }
    byName.set(record.name, {
      ...known,
      value: record.value,
      type: record.type === UNKNOWN_TYPE ? known.type : record.type,
    });
  }
  return [...byName.values()];
}
