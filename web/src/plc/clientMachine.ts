import type { PlcVariable } from '../model/types';
import { addressRefusal } from './bridgeAddress';
import { VAR_UPDATE, decodeVarUpdate } from './decodeVarUpdate';
import { cannotConnectMessage, connectTimeoutMessage, noAnswerMessage } from './messages';
import { liveValuesUrl } from './variableList';

export const CONNECT_TIMEOUT_MS = 8000;
export const RECONNECT_DELAY_INITIAL_MS = 1000;
export const RECONNECT_DELAY_MAX_MS = 30000;

/** The connection keys of the store, as the client writes them. */
export interface PlcConnectionState {
  plcConnected: boolean;
  plcConnecting: boolean;
  /** An automatic reconnect is scheduled. */
  plcRetrying: boolean;
  plcVariables?: PlcVariable[];
}

/**
 * Who began an attempt: the user who asked to connect is told that the
 * bridge did not answer, the automatic retries after it stay silent.
 */
export type Start = 'byUser' | 'automatic';

/**
 * The client's three waits, each on its own timer: the variable list and the
 * socket's handshake each get the connect time-out, and a retry waits out
 * its reconnect delay.
 */
export type TimerName = 'listWait' | 'handshakeWait' | 'retryWait';

/**
 * Where the connection stands. `attempt` is the number of the newest
 * attempt: every answer and socket event names the attempt it belongs to,
 * and one of an older attempt, or one that finds a phase not awaiting it
 * (the late close of a socket a disconnect closed), changes nothing; those
 * two are the only guards. `retryDelay` is the wait of the
 * next retry to be scheduled; it doubles with each one, up to the longest,
 * and starts over when the user connects or a socket opens, so the open
 * phase has none of its own.
 */
export type ClientState =
  /**
   * Nothing runs and nothing is planned: before the first connect, after a
   * disconnect, and after an address or a socket that cannot be.
   */
  | { phase: 'idle'; attempt: number }
  /** The variable list was asked for; the socket waits for its answer. */
  | { phase: 'listing'; attempt: number; address: string; start: Start; retryDelay: number }
  /** The socket was made and its handshake has not completed. */
  | { phase: 'handshaking'; attempt: number; address: string; start: Start; retryDelay: number }
  /** Live values come over the socket. */
  | { phase: 'open'; attempt: number }
  /**
   * The handshake timed out: the socket was closed and the user told, and
   * the socket's close event, still to come, begins the retry wait.
   */
  | { phase: 'closingAfterTimeOut'; attempt: number; retryDelay: number }
  /** A retry is scheduled; the connect button can stop it. */
  | { phase: 'waitingToRetry'; attempt: number; retryDelay: number };

export const INITIAL_STATE: ClientState = { phase: 'idle', attempt: 0 };

export type ClientEvent =
  /** The user asks to connect to the address the store holds now. */
  | { type: 'connect'; address: string }
  | { type: 'disconnect' }
  | { type: 'timerFired'; timer: 'listWait' | 'handshakeWait' }
  /** A retry begins an attempt, and every attempt reads the address anew. */
  | { type: 'timerFired'; timer: 'retryWait'; address: string }
  /** The variable request ended; null for any failure, which is no news to the user. */
  | { type: 'listAnswered'; attempt: number; variables: PlcVariable[] | null }
  | { type: 'socketNotCreated'; attempt: number }
  | { type: 'socketOpened'; attempt: number }
  | { type: 'socketMessage'; attempt: number; data: unknown }
  | { type: 'socketError'; attempt: number }
  | { type: 'socketClosed'; attempt: number };

export type ClientEffect =
  | { type: 'setConnection'; connection: PlcConnectionState }
  | { type: 'reportError'; message: string }
  /** The variable list answered by the bridge takes the place of the store's. */
  | { type: 'replaceVariables'; variables: PlcVariable[] }
  /** A frame's records wait for the next display frame to be merged into the store. */
  | { type: 'addRecords'; records: PlcVariable[] }
  /** Forgets the records received and not yet written to the store. */
  | { type: 'dropRecords' }
  | { type: 'startTimer'; timer: TimerName; milliseconds: number }
  | { type: 'stopTimer'; timer: TimerName }
  | { type: 'requestList'; attempt: number; address: string }
  | { type: 'abortListRequest' }
  /** Makes the socket; one that cannot be made is reported as `socketNotCreated`. */
  | { type: 'openSocket'; attempt: number; url: string }
  /** Closes the attempt's socket; which of its later events count is the phase's to say. */
  | { type: 'closeSocket' }
  /** The result of `connect` for the attempt: true when its socket opened. */
  | { type: 'settle'; attempt: number; connected: boolean };

export interface Step {
  state: ClientState;
  effects: ClientEffect[];
}

const DISCONNECTED: PlcConnectionState = { plcConnected: false, plcConnecting: false, plcRetrying: false };
const CONNECTING: PlcConnectionState = { plcConnecting: true, plcConnected: false, plcRetrying: false };
const CONNECTED: PlcConnectionState = { plcConnected: true, plcConnecting: false, plcRetrying: false };
const RETRYING: PlcConnectionState = { ...DISCONNECTED, plcRetrying: true };

const setConnection = (connection: PlcConnectionState): ClientEffect => ({ type: 'setConnection', connection });
const reportError = (message: string): ClientEffect => ({ type: 'reportError', message });
const startTimer = (timer: TimerName, milliseconds: number): ClientEffect => ({
  type: 'startTimer',
  timer,
  milliseconds,
});
const stopTimer = (timer: TimerName): ClientEffect => ({ type: 'stopTimer', timer });
const settle = (attempt: number, connected: boolean): ClientEffect => ({ type: 'settle', attempt, connected });
const DROP_RECORDS: ClientEffect = { type: 'dropRecords' };
const CLOSE_SOCKET: ClientEffect = { type: 'closeSocket' };

const unchanged = (state: ClientState): Step => ({ state, effects: [] });

/**
 * Ends whatever the phase has running, the attempt's result (false) and its
 * socket with it, and forgets the records not written yet: what a new
 * connect or a disconnect leaves behind. The socket of a handshake that
 * timed out is closing already, and the idle or newer phase that follows
 * does not hear it.
 */
function stopRunning(state: ClientState): ClientEffect[] {
  switch (state.phase) {
    case 'idle':
    case 'closingAfterTimeOut':
      return [DROP_RECORDS];
    case 'listing':
      return [stopTimer('listWait'), settle(state.attempt, false), DROP_RECORDS];
    case 'handshaking':
      return [stopTimer('handshakeWait'), settle(state.attempt, false), CLOSE_SOCKET, DROP_RECORDS];
    case 'open':
      return [CLOSE_SOCKET, DROP_RECORDS];
    case 'waitingToRetry':
      return [stopTimer('retryWait'), DROP_RECORDS];
  }
}

/** A new attempt, after `leaving` (what the phase before it ends), asks for the variable list. */
function beginAttempt(
  state: ClientState,
  start: Start,
  address: string,
  retryDelay: number,
  leaving: ClientEffect[],
): Step {
  const attempt = state.attempt + 1;
  // An address that is no host or host:port would send both requests
  // somewhere else, or nowhere, and end in silent retries; it is refused
  // as a socket that cannot be created is, with the reason and no retry.
  const refusal = addressRefusal(address);
  if (refusal !== null) {
    return {
      state: { phase: 'idle', attempt },
      effects: [...leaving, setConnection(DISCONNECTED), reportError(refusal), settle(attempt, false)],
    };
  }
  // A bridge that takes the request and never answers would keep the
  // attempt connecting for good, so the request gets the connect time-out too.
  return {
    state: { phase: 'listing', attempt, address, start, retryDelay },
    effects: [
      ...leaving,
      setConnection(CONNECTING),
      startTimer('listWait', CONNECT_TIMEOUT_MS),
      { type: 'requestList', attempt, address },
    ],
  };
}

/** A time-out of either wait ends the attempt with a notification. */
function timedOut(attempt: number, address: string): ClientEffect[] {
  return [setConnection(DISCONNECTED), reportError(connectTimeoutMessage(address)), settle(attempt, false)];
}

function messageBytes(data: unknown): Uint8Array | null {
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  return null;
}

/** The records of a message; text messages and frames of any other type are not for the designer. */
function liveRecords(data: unknown): PlcVariable[] {
  const bytes = messageBytes(data);
  if (bytes === null || bytes.length === 0 || bytes[0] !== VAR_UPDATE) return [];
  return decodeVarUpdate(bytes.subarray(1));
}

function timerFired(state: ClientState, event: Extract<ClientEvent, { type: 'timerFired' }>): Step {
  if (event.timer === 'retryWait' && state.phase === 'waitingToRetry') {
    return beginAttempt(state, 'automatic', event.address, state.retryDelay, [DROP_RECORDS]);
  }
  if (event.timer === 'handshakeWait' && state.phase === 'handshaking') {
    return {
      state: { phase: 'closingAfterTimeOut', attempt: state.attempt, retryDelay: state.retryDelay },
      effects: [CLOSE_SOCKET, ...timedOut(state.attempt, state.address)],
    };
  }
  // The list's time-out is a lost connection, taken before; every step out
  // of a phase stops its timer, so no other timer fires.
  return unchanged(state);
}

/** The phases whose socket's events still count: made, open, or closing after its time-out. */
function hearsSocket(state: ClientState): boolean {
  return state.phase === 'handshaking' || state.phase === 'open' || state.phase === 'closingAfterTimeOut';
}

type AttemptEvent = Extract<ClientEvent, { attempt: number }>;

/** An answer or a socket event of the newest attempt, in whatever phase it finds the connection. */
function attemptEvent(state: ClientState, event: AttemptEvent): Step {
  switch (event.type) {
    case 'listAnswered': {
      // An answer after the list's time-out or a disconnect comes too late.
      if (state.phase !== 'listing') return unchanged(state);
      const variables: ClientEffect[] =
        event.variables === null ? [] : [{ type: 'replaceVariables', variables: event.variables }];
      // The socket is opened whatever the list gave.
      return {
        state: { ...state, phase: 'handshaking' },
        effects: [
          stopTimer('listWait'),
          ...variables,
          { type: 'openSocket', attempt: state.attempt, url: liveValuesUrl(state.address) },
          startTimer('handshakeWait', CONNECT_TIMEOUT_MS),
        ],
      };
    }
    case 'socketNotCreated':
      if (state.phase !== 'handshaking') return unchanged(state);
      return {
        state: { phase: 'idle', attempt: state.attempt },
        effects: [
          stopTimer('handshakeWait'),
          setConnection(DISCONNECTED),
          reportError(cannotConnectMessage(state.address)),
          settle(state.attempt, false),
        ],
      };
    case 'socketOpened':
      // A socket closed for its time-out is done with, even if it opens meanwhile.
      if (state.phase !== 'handshaking') return unchanged(state);
      return {
        state: { phase: 'open', attempt: state.attempt },
        effects: [setConnection(CONNECTED), stopTimer('handshakeWait'), settle(state.attempt, true)],
      };
    case 'socketMessage': {
      if (state.phase !== 'open') return unchanged(state);
      const records = liveRecords(event.data);
      return { state, effects: records.length > 0 ? [{ type: 'addRecords', records }] : [] };
    }
    case 'socketError':
      // The close event that follows does the rest.
      if (!hearsSocket(state)) return unchanged(state);
      return { state, effects: [setConnection(DISCONNECTED)] };
    case 'socketClosed':
      // Every close that counts is a lost connection, taken before.
      return unchanged(state);
  }
}

interface Loss {
  /** The wait of the retry to schedule. */
  retryDelay: number;
  /** How the connection ended, before the retry wait begins. */
  ending: ClientEffect[];
}

/**
 * How the attempt's connection to the bridge ended, when the event ends it:
 * the socket's close, or the list's time-out, since no socket exists yet
 * whose close could say so. Null for any other event.
 */
function lostConnection(state: ClientState, event: ClientEvent): Loss | null {
  if (event.type === 'timerFired' && event.timer === 'listWait' && state.phase === 'listing') {
    return {
      retryDelay: state.retryDelay,
      ending: [{ type: 'abortListRequest' }, ...timedOut(state.attempt, state.address)],
    };
  }
  if (event.type !== 'socketClosed' || event.attempt !== state.attempt) return null;
  switch (state.phase) {
    case 'handshaking': {
      // A socket that closes before it opened found no bridge (refused,
      // unknown host, not a WebSocket).
      const noAnswer = state.start === 'byUser' ? [reportError(noAnswerMessage(state.address))] : [];
      return {
        retryDelay: state.retryDelay,
        ending: [setConnection(DISCONNECTED), ...noAnswer, stopTimer('handshakeWait'), settle(state.attempt, false)],
      };
    }
    case 'open':
      // The socket opened, so the schedule starts over.
      return { retryDelay: RECONNECT_DELAY_INITIAL_MS, ending: [setConnection(DISCONNECTED)] };
    case 'closingAfterTimeOut':
      // The user was told of the time-out already.
      return { retryDelay: state.retryDelay, ending: [setConnection(DISCONNECTED)] };
    default:
      return null;
  }
}

/**
 * The PLC client's one decision: the state after an event, and the effects
 * the driver performs for it, in order. Pure, so that every path of the
 * connection can be followed without a socket or a clock.
 */
export function transition(state: ClientState, event: ClientEvent): Step {
  // The one place a retry is scheduled. The store learns of the wait, so
  // that the connect button can stop it; the wait after it is twice as long.
  const loss = lostConnection(state, event);
  if (loss !== null) {
    return {
      state: {
        phase: 'waitingToRetry',
        attempt: state.attempt,
        retryDelay: Math.min(loss.retryDelay * 2, RECONNECT_DELAY_MAX_MS),
      },
      effects: [...loss.ending, setConnection(RETRYING), startTimer('retryWait', loss.retryDelay)],
    };
  }
  switch (event.type) {
    case 'connect':
      return beginAttempt(state, 'byUser', event.address, RECONNECT_DELAY_INITIAL_MS, stopRunning(state));
    case 'disconnect':
      return {
        state: { phase: 'idle', attempt: state.attempt },
        effects: [...stopRunning(state), setConnection({ ...DISCONNECTED, plcVariables: [] })],
      };
    case 'timerFired':
      return timerFired(state, event);
    default:
      if (event.attempt !== state.attempt) return unchanged(state);
      return attemptEvent(state, event);
  }
}
