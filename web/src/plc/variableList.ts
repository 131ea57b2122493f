import type { PlcVariable } from '../model/types';
import type { PlcTransport } from './transport';
import { UNKNOWN_TYPE } from './typeNames';

export function variableListUrl(address: string): string {
  return `http://${address}/api/variables`;
}

export function liveValuesUrl(address: string): string {
  return `ws://${address}/ws/plc`;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * One entry of the bridge's list as a variable, or null for an entry without
 * a text name: every panel looks variables up, filters and drags them by
 * their names as texts. A type that is no text reads "UNKNOWN", as an
 * unlisted type code of a frame does, so the badge and a tag made from the
 * variable always hold a type name.
 */
function variableOfEntry(entry: unknown): PlcVariable | null {
  if (!isRecord(entry) || typeof entry.name !== 'string') return null;
  const type = typeof entry.type === 'string' ? entry.type : UNKNOWN_TYPE;
  return { name: entry.name, type, value: entry.value };
}

/**
 * The variables of a list answer, or null when it holds no list. A JSON null
 * has no key to read; any other answer without the key lists nothing.
 */
export function readVariables(body: unknown): PlcVariable[] | null {
  if (body === null) return null;
  const list = (body as { variables?: unknown }).variables ?? [];
  if (!Array.isArray(list)) return null;
  return list.map(variableOfEntry).filter((variable) => variable !== null);
}

/**
 * Asks the bridge for its variables. Any failure (no answer, a status outside
 * 200-299, a body that is not JSON or holds no list, an aborted request)
 * gives null and no message: the live values still come over the socket.
 */
export async function requestVariableList(
  transport: PlcTransport,
  address: string,
  signal: AbortSignal,
): Promise<PlcVariable[] | null> {
  try {
    const response = await transport.fetch(variableListUrl(address), signal);
    if (!response.ok) return null;
    return readVariables(await response.json());
  } catch {
    return null;
  }
}
