// One VAR_UPDATE frame of 1000 REAL records merged into 5000 known variables
// by the designer's own PLC client and store, against decoding the same frame
// and building the same list with a plain loop, in alternating rounds.
import { decodeVarUpdate, VAR_UPDATE, type DecodedVariable } from '../../web/src/plc/decodeVarUpdate';
import type { PlcTransport } from '../../web/src/plc/transport';
import { UNKNOWN_TYPE } from '../../web/src/plc/typeNames';
import { createDesignerStore } from '../../web/src/store/designerStore';
import { globalTimers } from '../../web/src/store/timers';
import type { PlcVariable } from '../../web/src/model/types';

const KNOWN_COUNT = 5000;
const RECORD_COUNT = 1000;
const REAL_CODE = 4;
const FRAMES_PER_SAMPLE = 10;

export interface BenchOptions {
  rounds: number;
  warmUp: number;
}

function knownVariables(): PlcVariable[] {
  return Array.from({ length: KNOWN_COUNT }, (_, index) => ({
    name: `Line_${index}_Value`,
    type: 'REAL',
    value: index,
  }));
}

/** Every fifth known variable, with a new value. */
function encodeFrame(known: PlcVariable[]): ArrayBuffer {
  const encoder = new TextEncoder();
  const names = Array.from({ length: RECORD_COUNT }, (_, index) => encoder.encode(known[index * 5].name));
  const size = 1 + 2 + names.reduce((sum, name) => sum + 2 + name.length + 1 + 4 + 4, 0);
  const buffer = new ArrayBuffer(size);
  const view = new DataView(buffer);
  const bytes = new Uint8Array(buffer);
  view.setUint8(0, VAR_UPDATE);
  view.setUint16(1, RECORD_COUNT, true);
  let offset = 3;
  names.forEach((name, index) => {
    view.setUint16(offset, name.length, true);
    bytes.set(name, offset + 2);
    offset += 2 + name.length;
    view.setUint8(offset, REAL_CODE);
    view.setFloat32(offset + 1, index + 0.5, true);
    offset += 1 + 4 + 4;
  });
  return buffer;
}

/** The baseline: a name-to-position table and one pass over the records. */
function plainLoopMerge(current: PlcVariable[], records: DecodedVariable[]): PlcVariable[] {
  const positions = new Map<string, number>();
  for (let index = 0; index < current.length; index += 1) positions.set(current[index].name, index);
  const next = current.slice();
  for (const record of records) {
    const position = positions.get(record.name);
    if (position === undefined) {
      positions.set(record.name, next.length);
      next.push({ name: record.name, type: record.type, value: record.value });
    } else {
      const known = next[position];
      next[position] = {
        name: known.name,
        type: record.type === UNKNOWN_TYPE ? known.type : record.type,
        value: record.value,
      };
    }
  }
  return next;
}

/** A socket that never touches the network: the benchmark calls its handlers. */
function fakeSocket(): WebSocket {
  return { binaryType: 'blob', close() {} } as unknown as WebSocket;
}

async function connectedStore(known: PlcVariable[]) {
  const socket = fakeSocket();
  const transport: PlcTransport = {
    fetch: async () => new Response(JSON.stringify({ variables: known })),
    createWebSocket: () => socket,
  };
  // The frame's records are written at once rather than at the next display
  // frame, so each round times the whole way from the socket to the store.
  const store = createDesignerStore({
    timers: globalTimers,
    now: () => Date.now(),
    plcTransport: transport,
    confirm: () => true,
    displayFrame: (write) => write(),
  });
  store.getState().setPlcIp('127.0.0.1:1');
  const connected = store.getState().connectPlc();
  while (socket.onopen === undefined) await new Promise((resolve) => setTimeout(resolve, 0));
  socket.onopen!(new Event('open'));
  if (!(await connected)) throw new Error('the designer did not connect to its fake socket');
  return { store, socket };
}

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function sameList(a: PlcVariable[], b: PlcVariable[]): boolean {
  return (
    a.length === b.length &&
    a.every(
      (each, index) => each.name === b[index].name && each.type === b[index].type && each.value === b[index].value,
    )
  );
}

export async function runPlcMergeBench({ rounds, warmUp }: BenchOptions) {
  const known = knownVariables();
  const frame = encodeFrame(known);
  const { store, socket } = await connectedStore(known);
  const message = new MessageEvent('message', { data: frame });
  let changes = 0;
  store.subscribe((state, previous) => {
    if (state.plcVariables !== previous.plcVariables) changes += 1;
  });

  const viaStore = () => {
    const start = performance.now();
    for (let frameIndex = 0; frameIndex < FRAMES_PER_SAMPLE; frameIndex += 1) {
      store.setState({ plcVariables: known });
      socket.onmessage!(message);
    }
    return (performance.now() - start) / FRAMES_PER_SAMPLE;
  };
  let baselineList: PlcVariable[] = known;
  const viaPlainLoop = () => {
    const start = performance.now();
    for (let frameIndex = 0; frameIndex < FRAMES_PER_SAMPLE; frameIndex += 1) {
      baselineList = plainLoopMerge(known, decodeVarUpdate(new Uint8Array(frame, 1)));
    }
    return (performance.now() - start) / FRAMES_PER_SAMPLE;
  };
  const decodeOnly = () => {
    const start = performance.now();
    for (let frameIndex = 0; frameIndex < FRAMES_PER_SAMPLE; frameIndex += 1) decodeVarUpdate(new Uint8Array(frame, 1));
    return (performance.now() - start) / FRAMES_PER_SAMPLE;
  };

  const storeSamples: number[] = [];
  const loopSamples: number[] = [];
  const decodeSamples: number[] = [];
  for (let round = 0; round < warmUp + rounds; round += 1) {
    let storeMs: number;
    let loopMs: number;
    if (round % 2 === 0) {
      storeMs = viaStore();
      loopMs = viaPlainLoop();
    } else {
      loopMs = viaPlainLoop();
      storeMs = viaStore();
    }
    if (round < warmUp) continue;
    storeSamples.push(storeMs);
    loopSamples.push(loopMs);
    decodeSamples.push(decodeOnly());
  }

  // Every frame above was one store change (the reset to the known list is
  // another), and both ways built the same list.
  const framesHandled = (warmUp + rounds) * FRAMES_PER_SAMPLE;
  if (changes !== 2 * framesHandled) throw new Error(`${framesHandled} frames made ${changes / 2} store changes`);
  if (!sameList(store.getState().plcVariables, baselineList))
    throw new Error('the store and the plain loop built different lists');
  store.getState().disconnectPlc();

  const storeMs = median(storeSamples);
  const loopMs = median(loopSamples);
  return { storeMs, loopMs, decodeMs: median(decodeSamples), ratio: storeMs / loopMs };
}
