import type { Timers } from '../store/timers';
import type { PlcVariable } from '../model/types';
import {
  type ClientEffect,
  type ClientEvent,
  type ClientState,
  INITIAL_STATE,
  type PlcConnectionState,
  type TimerName,
  transition,
} from './clientMachine';
import type { DisplayFrame } from './displayFrame';
import { createFrameCoalescer } from './frameCoalescer';
import { mergePlcVariables } from './mergeVariables';
import type { PlcTransport } from './transport';
import { requestVariableList } from './variableList';

/** What the client reads from and writes to the store. */
export interface PlcClientHost {
  readAddress(): string;
  setConnection(connection: PlcConnectionState): void;
  updateVariables(update: (current: PlcVariable[]) => PlcVariable[]): void;
  reportError(message: string): void;
  transport: PlcTransport;
  timers: Timers;
  /** When the records of the frames received are written to the store. */
  displayFrame: DisplayFrame;
}

export interface PlcClient {
  connect(): Promise<boolean>;
  disconnect(): void;
}

interface Queued {
  event: ClientEvent;
  /** The caller of `connect`, waiting for the result of the attempt the event begins. */
  caller?: (connected: boolean) => void;
}

/**
 * The designer's read-only client of the PLC bridge: the variable list over
 * HTTP, then live VAR_UPDATE frames over a WebSocket, with automatic
 * reconnects. What to do is decided by `transition` (clientMachine.ts); this
 * driver performs its effects with the real request, socket and timers and
 * hands back what they report as events, each naming its attempt.
 */
export function createPlcClient(host: PlcClientHost): PlcClient {
  const { timers } = host;
  let state: ClientState = INITIAL_STATE;
  /** The socket that may still have to be closed. */
  let socket: WebSocket | null = null;
  let listRequest: AbortController | null = null;
  const runningTimers = new Map<TimerName, unknown>();
  const callers = new Map<number, (connected: boolean) => void>();
  const queue: Queued[] = [];
  let stepping = false;
  const received = createFrameCoalescer(host.displayFrame, (records) =>
    host.updateVariables((current) => mergePlcVariables(current, records)),
  );

  // Each event is handled to the end, all its effects performed, before the
  // next is taken: a socket that cannot be made is reported while the step
  // that made it is still being performed.
  function dispatch(event: ClientEvent, caller?: (connected: boolean) => void): void {
    queue.push({ event, caller });
    if (stepping) return;
    stepping = true;
    try {
      for (let next = queue.shift(); next !== undefined; next = queue.shift()) {
        const step = transition(state, next.event);
        state = step.state;
        if (next.caller !== undefined) callers.set(state.attempt, next.caller);
        step.effects.forEach(perform);
      }
    } finally {
      stepping = false;
    }
  }

  function startTimer(timer: TimerName, milliseconds: number): void {
    const handle = timers.setTimeout(() => {
      runningTimers.delete(timer);
      // The retry begins an attempt, which reads the address as it is now.
      dispatch(
        timer === 'retryWait'
          ? { type: 'timerFired', timer, address: host.readAddress() }
          : { type: 'timerFired', timer },
      );
    }, milliseconds);
    runningTimers.set(timer, handle);
  }

  function stopTimer(timer: TimerName): void {
    if (!runningTimers.has(timer)) return;
    timers.clearTimeout(runningTimers.get(timer));
    runningTimers.delete(timer);
  }

  function requestList(attempt: number, address: string): void {
    listRequest = new AbortController();
    void requestVariableList(host.transport, address, listRequest.signal).then((variables) =>
      dispatch({ type: 'listAnswered', attempt, variables }),
    );
  }

  function openSocket(attempt: number, url: string): void {
    let opened: WebSocket;
    try {
      opened = host.transport.createWebSocket(url);
    } catch {
      dispatch({ type: 'socketNotCreated', attempt });
      return;
    }
    opened.binaryType = 'arraybuffer';
    socket = opened;
    opened.onopen = () => dispatch({ type: 'socketOpened', attempt });
    opened.onmessage = (event: MessageEvent) => dispatch({ type: 'socketMessage', attempt, data: event.data });
    opened.onerror = () => dispatch({ type: 'socketError', attempt });
    opened.onclose = () => {
      if (socket === opened) socket = null;
      dispatch({ type: 'socketClosed', attempt });
    };
  }

  // The socket keeps its handlers: its later events name its attempt, and
  // the machine says whether they still count (after a timed-out handshake
  // they do, until the close).
  function closeSocket(): void {
    const closing = socket;
    socket = null;
    try {
      closing?.close();
    } catch {
      // Closing a socket that never opened may throw; it is abandoned either way.
    }
  }

  function settle(attempt: number, connected: boolean): void {
    const caller = callers.get(attempt);
    callers.delete(attempt);
    caller?.(connected);
  }

  function perform(effect: ClientEffect): void {
    switch (effect.type) {
      case 'setConnection':
        return host.setConnection(effect.connection);
      case 'reportError':
        return host.reportError(effect.message);
      case 'replaceVariables':
        return host.updateVariables(() => effect.variables);
      case 'addRecords':
        return received.add(effect.records);
      case 'dropRecords':
        return received.drop();
      case 'startTimer':
        return startTimer(effect.timer, effect.milliseconds);
      case 'stopTimer':
        return stopTimer(effect.timer);
      case 'requestList':
        return requestList(effect.attempt, effect.address);
      case 'abortListRequest':
        return listRequest?.abort();
      case 'openSocket':
        return openSocket(effect.attempt, effect.url);
      case 'closeSocket':
        return closeSocket();
      case 'settle':
        return settle(effect.attempt, effect.connected);
    }
  }

  return {
    connect: () =>
      new Promise<boolean>((resolve) => dispatch({ type: 'connect', address: host.readAddress() }, resolve)),
    disconnect: () => dispatch({ type: 'disconnect' }),
  };
}
