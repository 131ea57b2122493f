// Typed access to the PLC bridge simulator in tools/plc-bridge-sim, which is
// plain JavaScript. It is loaded by path at run time so the page's type check
// does not need declarations for it.
import WebSocketImplementation from 'ws';
import type { PlcTransport } from '../plc/transport';

export interface SimRecord {
  name?: string;
  nameBytes?: string | number[];
  type: string | number;
  value: unknown;
}

export interface PlcBridgeSim {
  host: string;
  port: number;
  attempts: { path: string; outcome: string }[];
  variableRequests: number;
  connectionCount: number;
  sendUpdate(records: SimRecord[]): number;
  sendRaw(bytes: string | number[]): number;
  sendText(text: string): number;
  setMode(mode: 'accept' | 'refuse' | 'stall'): void;
  setVariablesAnswer(answer: { status?: number; body?: unknown; hold?: boolean }): void;
  releaseVariableRequests(): void;
  dropConnections(): void;
  waitFor(predicate: (bridge: PlcBridgeSim) => boolean, timeoutMs?: number): Promise<PlcBridgeSim>;
  waitForConnections(count: number, timeoutMs?: number): Promise<PlcBridgeSim>;
  waitForAttempts(count: number, timeoutMs?: number): Promise<PlcBridgeSim>;
  close(): Promise<void>;
}

interface SimModule {
  startPlcBridge(options: { variables?: SimRecord[] }): Promise<PlcBridgeSim>;
}

const SIM_MODULE = new URL('../../../tools/plc-bridge-sim/bridge.mjs', import.meta.url).href;

export async function startPlcBridge(variables: SimRecord[] = []): Promise<PlcBridgeSim> {
  const sim = (await import(/* @vite-ignore */ SIM_MODULE)) as SimModule;
  return sim.startPlcBridge({ variables });
}

/** Node's fetch and the `ws` package in the roles of the page's fetch and WebSocket. */
export const nodePlcTransport: PlcTransport = {
  fetch: (url, signal) => fetch(url, { signal }),
  createWebSocket: (url) => new WebSocketImplementation(url) as unknown as WebSocket,
};
