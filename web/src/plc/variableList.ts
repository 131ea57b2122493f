import type { PlcVariable } from '../store/types';
import type { PlcTransport } from './transport';

export function variableListUrl(address: string): string {
  return `http://${address}/api/variables`;
}

export function liveValuesUrl(address: string): string {
  return `ws://${address}/ws/plc`;
}

function readVariables(body: unknown): PlcVariable[] | null {
  const list = (body as { variables?: unknown }).variables ?? [];
  if (!Array.isArray(list)) return null;
  return list.map((element: PlcVariable) => ({ name: element.name, type: element.type, value: element.value }));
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
