import type { Timers } from '../store/timers';
import type { PlcVariable } from '../store/types';
import { VAR_UPDATE, decodeVarUpdate } from './decodeVarUpdate';
import type { DisplayFrame } from './displayFrame';
import { createFrameCoalescer } from './frameCoalescer';
import { mergePlcVariables } from './mergeVariables';
import { addressRefusal } from './bridgeAddress';
import { cannotConnectMessage, connectTimeoutMessage, noAnswerMessage } from './messages';
import type { PlcTransport } from './transport';
import { liveValuesUrl, requestVariableList } from './variableList';

export const CONNECT_TIMEOUT_MS = 8000;
export const RECONNECT_DELAY_INITIAL_MS = 1000;
export const RECONNECT_DELAY_MAX_MS = 30000;

export interface PlcConnectionState {
  plcConnected: boolean;
  plcConnecting: boolean;
  /** An automatic reconnect is scheduled. */
  plcRetrying: boolean;
  plcVariables?: PlcVariable[];
}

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

enum Start {
  ByUser,
  Automatic,
}

interface Attempt {
  end(result: boolean): void;
}

const DISCONNECTED: PlcConnectionState = { plcConnected: false, plcConnecting: false, plcRetrying: false };

function messageBytes(data: unknown): Uint8Array | null {
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  return null;
}

/**
 * The designer's read-only client of the PLC bridge: the variable list over
 * HTTP, then live VAR_UPDATE frames over a WebSocket, with automatic
 * reconnects. The attempt number is the only guard: every answer, socket
 * event and timer of an attempt that is no longer the newest changes nothing.
 */
export function createPlcClient(host: PlcClientHost): PlcClient {
  const { timers } = host;
  let socket: WebSocket | null = null;
  let attemptNumber = 0;
  let keepConnected = false;
  let reconnectDelay = RECONNECT_DELAY_INITIAL_MS;
  let reconnectTimer: unknown = null;
  let currentAttempt: Attempt | null = null;
  const received = createFrameCoalescer(host.displayFrame, (records) =>
    host.updateVariables((current) => mergePlcVariables(current, records)),
  );

  function cancelReconnectTimer(): void {
    if (reconnectTimer === null) return;
    timers.clearTimeout(reconnectTimer);
    reconnectTimer = null;
  }

  // Takes the close handler away first, so that closing an abandoned socket
  // schedules no reconnect.
  function dropSocket(): void {
    if (socket === null) return;
    const abandoned = socket;
    socket = null;
    abandoned.onclose = null;
    try {
      abandoned.close();
    } catch {
      // A socket that cannot be closed is already gone.
    }
  }

  // The store learns of the wait, so that the connect button can stop it.
  function scheduleReconnect(): void {
    host.setConnection({ ...DISCONNECTED, plcRetrying: true });
    const scheduledIn = attemptNumber;
    reconnectTimer = timers.setTimeout(() => {
      reconnectTimer = null;
      if (keepConnected && attemptNumber === scheduledIn) void startAttempt(Start.Automatic);
    }, reconnectDelay);
    reconnectDelay = Math.min(reconnectDelay * 2, RECONNECT_DELAY_MAX_MS);
  }

  function startAttempt(start: Start): Promise<boolean> {
    // 1. The address is read anew at every attempt.
    const address = host.readAddress();
    attemptNumber += 1;
    const number = attemptNumber;
    const isNewest = () => number === attemptNumber;

    // 2. Keep connected from now on.
    keepConnected = true;
    if (start === Start.ByUser) reconnectDelay = RECONNECT_DELAY_INITIAL_MS;
    cancelReconnectTimer();

    // 3. An earlier attempt's socket goes, and so do its unresolved result
    // and the values it received that were not written yet.
    currentAttempt?.end(false);
    dropSocket();
    received.drop();

    // An address that is no host or host:port would send both requests
    // somewhere else, or nowhere, and end in silent retries; it is refused
    // as a socket that cannot be created is, with the reason and no retry.
    const refusal = addressRefusal(address);
    if (refusal !== null) {
      host.setConnection(DISCONNECTED);
      host.reportError(refusal);
      return Promise.resolve(false);
    }

    // 4.
    host.setConnection({ plcConnecting: true, plcConnected: false, plcRetrying: false });

    return new Promise<boolean>((resolve) => {
      let ended = false;
      let connectTimer: unknown = null;
      const attempt: Attempt = {
        end(result) {
          if (ended) return;
          ended = true;
          if (connectTimer !== null) timers.clearTimeout(connectTimer);
          if (currentAttempt === attempt) currentAttempt = null;
          resolve(result);
        },
      };
      currentAttempt = attempt;
      void runAttempt();

      // A time-out of either wait ends the attempt with a notification.
      function timeOut(): void {
        host.setConnection(DISCONNECTED);
        host.reportError(connectTimeoutMessage(address));
        attempt.end(false);
      }

      async function runAttempt(): Promise<void> {
        // 5. The variable list, then the socket whatever the list gave. A
        // bridge that takes the request and never answers would keep the
        // attempt connecting for good, so the request gets the connect
        // time-out too; no socket exists yet whose close could schedule the
        // reconnect, so the time-out does.
        const listRequest = new AbortController();
        connectTimer = timers.setTimeout(() => {
          connectTimer = null;
          if (!isNewest()) return;
          listRequest.abort();
          timeOut();
          if (keepConnected) scheduleReconnect();
        }, CONNECT_TIMEOUT_MS);
        const variables = await requestVariableList(host.transport, address, listRequest.signal);
        // Timed out, overtaken by a newer attempt or disconnected meanwhile.
        if (ended || !isNewest()) {
          attempt.end(false);
          return;
        }
        timers.clearTimeout(connectTimer);
        connectTimer = null;
        if (variables !== null) host.updateVariables(() => variables);

        // 6.
        let opened: WebSocket;
        try {
          opened = host.transport.createWebSocket(liveValuesUrl(address));
        } catch {
          host.setConnection(DISCONNECTED);
          host.reportError(cannotConnectMessage(address));
          attempt.end(false);
          return;
        }
        opened.binaryType = 'arraybuffer';
        socket = opened;

        // 7. The close event that follows a time-out schedules the reconnect.
        connectTimer = timers.setTimeout(() => {
          connectTimer = null;
          if (!isNewest()) return;
          try {
            opened.close();
          } catch {
            // Closing a socket that never opened may throw; it is abandoned either way.
          }
          if (socket === opened) socket = null;
          timeOut();
        }, CONNECT_TIMEOUT_MS);

        // 8.
        opened.onopen = () => {
          if (!isNewest()) return;
          reconnectDelay = RECONNECT_DELAY_INITIAL_MS;
          host.setConnection({ plcConnected: true, plcConnecting: false, plcRetrying: false });
          attempt.end(true);
        };

        // 9. Text messages and frames of any other type are not for the designer.
        opened.onmessage = (event: MessageEvent) => {
          if (!isNewest()) return;
          const bytes = messageBytes(event.data);
          if (bytes === null || bytes.length === 0 || bytes[0] !== VAR_UPDATE) return;
          const records = decodeVarUpdate(bytes.subarray(1));
          if (records.length > 0) received.add(records);
        };

        // 10. A socket that closes before it opened found no bridge (refused,
        // unknown host, not a WebSocket); the user who asked to connect is
        // told once, the automatic retries after it stay silent.
        opened.onclose = () => {
          if (!isNewest()) return;
          if (socket === opened) socket = null;
          host.setConnection(DISCONNECTED);
          if (!ended && start === Start.ByUser) host.reportError(noAnswerMessage(address));
          attempt.end(false);
          if (keepConnected) scheduleReconnect();
        };

        // 11. The close event that follows does the rest.
        opened.onerror = () => {
          if (!isNewest()) return;
          host.setConnection(DISCONNECTED);
        };
      }
    });
  }

  function disconnect(): void {
    // 1. Everything still pending of earlier attempts is ignored from now on.
    keepConnected = false;
    attemptNumber += 1;
    // 2.
    cancelReconnectTimer();
    currentAttempt?.end(false);
    // 3.
    dropSocket();
    received.drop();
    // 4.
    host.setConnection({ ...DISCONNECTED, plcVariables: [] });
  }

  return { connect: () => startAttempt(Start.ByUser), disconnect };
}
