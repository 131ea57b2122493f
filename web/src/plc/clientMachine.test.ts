// The PLC client's decisions, one step at a time: a state and an event in,
// the next state and the effects, in order, out.
import { describe, expect, it } from 'vitest';
import {
  type ClientEffect,
  type ClientEvent,
  type ClientState,
  type PlcConnectionState,
  transition,
} from './clientMachine';

const ADDRESS = '127.0.0.1:502';
const OTHER = '127.0.0.1:503';

const idle = (attempt = 3): ClientState => ({ phase: 'idle', attempt });
const listing = (start: 'byUser' | 'automatic' = 'byUser', retryDelay = 1000): ClientState => ({
  phase: 'listing',
  attempt: 3,
  address: ADDRESS,
  start,
  retryDelay,
});
const handshaking = (start: 'byUser' | 'automatic' = 'byUser', retryDelay = 1000): ClientState => ({
  phase: 'handshaking',
  attempt: 3,
  address: ADDRESS,
  start,
  retryDelay,
});
const open: ClientState = { phase: 'open', attempt: 3 };
const closingAfterTimeOut: ClientState = { phase: 'closingAfterTimeOut', attempt: 3, retryDelay: 1000 };
const waitingToRetry = (retryDelay = 2000): ClientState => ({ phase: 'waitingToRetry', attempt: 3, retryDelay });

const set = (connection: PlcConnectionState): ClientEffect => ({ type: 'setConnection', connection });
const DISCONNECTED = set({ plcConnected: false, plcConnecting: false, plcRetrying: false });
const CONNECTING = set({ plcConnected: false, plcConnecting: true, plcRetrying: false });
const CONNECTED = set({ plcConnected: true, plcConnecting: false, plcRetrying: false });
const RETRYING = set({ plcConnected: false, plcConnecting: false, plcRetrying: true });
const FORGOTTEN = set({ plcConnected: false, plcConnecting: false, plcRetrying: false, plcVariables: [] });
const DROP: ClientEffect = { type: 'dropRecords' };
const CLOSE: ClientEffect = { type: 'closeSocket' };
const error = (message: string): ClientEffect => ({ type: 'reportError', message });
const start = (timer: 'listWait' | 'handshakeWait' | 'retryWait', milliseconds: number): ClientEffect => ({
  type: 'startTimer',
  timer,
  milliseconds,
});
const stop = (timer: 'listWait' | 'handshakeWait' | 'retryWait'): ClientEffect => ({ type: 'stopTimer', timer });
const settle = (attempt: number, connected: boolean): ClientEffect => ({ type: 'settle', attempt, connected });
const asking = (attempt: number, address = ADDRESS): ClientEffect[] => [
  CONNECTING,
  start('listWait', 8000),
  { type: 'requestList', attempt, address },
];
const retryIn = (milliseconds: number): ClientEffect[] => [RETRYING, start('retryWait', milliseconds)];

const bytes = (hex: string) => Uint8Array.from(hex.split(' ').map((pair) => Number.parseInt(pair, 16)));
// VAR_UPDATE, one record: name "A", DINT, value 7, timestamp 0.
const ONE_RECORD = '01 01 00 01 00 41 03 07 00 00 00 00 00 00 00';
const message = (data: unknown, attempt = 3): ClientEvent => ({ type: 'socketMessage', attempt, data });

interface Case {
  name: string;
  state: ClientState;
  event: ClientEvent;
  next: ClientState;
  effects: ClientEffect[];
}

/** An event that changes nothing where it finds the connection. */
const ignored = (name: string, state: ClientState, event: ClientEvent): Case => ({
  name,
  state,
  event,
  next: state,
  effects: [],
});

function run(cases: Case[]) {
  it.each(cases)('$name', ({ state, event, next, effects }) => {
    expect(transition(state, event)).toEqual({ state: next, effects });
  });
}

describe('the way to an open socket', () => {
  run([
    {
      name: 'a connect asks for the variable list under the connect time-out',
      state: idle(),
      event: { type: 'connect', address: ADDRESS },
      next: { phase: 'listing', attempt: 4, address: ADDRESS, start: 'byUser', retryDelay: 1000 },
      effects: [DROP, ...asking(4)],
    },
    {
      name: 'the list answer takes the store list’s place and the socket is opened under its own time-out',
      state: listing(),
      event: { type: 'listAnswered', attempt: 3, variables: [{ name: 'A', type: 'DINT', value: 1 }] },
      next: handshaking(),
      effects: [
        stop('listWait'),
        { type: 'replaceVariables', variables: [{ name: 'A', type: 'DINT', value: 1 }] },
        { type: 'openSocket', attempt: 3, url: `ws://${ADDRESS}/ws/plc` },
        start('handshakeWait', 8000),
      ],
    },
    {
      name: 'a failed list request keeps the store’s list and still opens the socket',
      state: listing('automatic', 4000),
      event: { type: 'listAnswered', attempt: 3, variables: null },
      next: handshaking('automatic', 4000),
      effects: [
        stop('listWait'),
        { type: 'openSocket', attempt: 3, url: `ws://${ADDRESS}/ws/plc` },
        start('handshakeWait', 8000),
      ],
    },
    {
      name: 'the socket opens: connected, the wait is over and connect gives true',
      state: handshaking('automatic', 16000),
      event: { type: 'socketOpened', attempt: 3 },
      next: open,
      effects: [CONNECTED, stop('handshakeWait'), settle(3, true)],
    },
  ]);
});

describe('messages on the open socket', () => {
  const records = (name: string, data: unknown, expected: ClientEffect[]): Case => ({
    name,
    state: open,
    event: message(data),
    next: open,
    effects: expected,
  });
  run([
    records('a VAR_UPDATE frame’s records wait for the display frame', bytes(ONE_RECORD).buffer, [
      { type: 'addRecords', records: [{ name: 'A', type: 'DINT', value: 7 }] },
    ]),
    records(
      'a frame in a view of a larger buffer is read from the view',
      bytes(`ff ${ONE_RECORD} ff`).subarray(1, -1),
      [{ type: 'addRecords', records: [{ name: 'A', type: 'DINT', value: 7 }] }],
    ),
    records(
      'a frame cut inside its second record gives the first',
      bytes(`01 02 00 01 00 41 03 07 00 00 00 00 00 00 00 01 00 42 03 01`).buffer,
      [{ type: 'addRecords', records: [{ name: 'A', type: 'DINT', value: 7 }] }],
    ),
    records('a text message is not for the designer', '{"A": 1}', []),
    records('an empty binary message changes nothing', new ArrayBuffer(0), []),
    records(
      'a frame of another type changes nothing',
      bytes('02 01 00 01 00 41 03 07 00 00 00 00 00 00 00').buffer,
      [],
    ),
    records('a VAR_UPDATE frame without records changes nothing', bytes('01 00 00').buffer, []),
    records('a VAR_UPDATE byte alone changes nothing', bytes('01').buffer, []),
  ]);
});

describe('time-outs, refusals and closes', () => {
  run([
    {
      name: 'the list’s time-out aborts it, tells the user and schedules the retry',
      state: listing(),
      event: { type: 'timerFired', timer: 'listWait' },
      next: waitingToRetry(2000),
      effects: [
        { type: 'abortListRequest' },
        DISCONNECTED,
        error(`Cannot connect to ${ADDRESS} (timeout)`),
        settle(3, false),
        ...retryIn(1000),
      ],
    },
    {
      name: 'the handshake’s time-out closes the socket and tells the user; the retry waits for the close',
      state: handshaking('byUser', 2000),
      event: { type: 'timerFired', timer: 'handshakeWait' },
      next: { phase: 'closingAfterTimeOut', attempt: 3, retryDelay: 2000 },
      effects: [CLOSE, DISCONNECTED, error(`Cannot connect to ${ADDRESS} (timeout)`), settle(3, false)],
    },
    {
      name: 'the close after a handshake’s time-out schedules the retry and tells nothing more',
      state: closingAfterTimeOut,
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(2000),
      effects: [DISCONNECTED, ...retryIn(1000)],
    },
    {
      name: 'an error of the socket closed for its time-out writes the store once more',
      state: closingAfterTimeOut,
      event: { type: 'socketError', attempt: 3 },
      next: closingAfterTimeOut,
      effects: [DISCONNECTED],
    },
    ignored('the socket closed for its time-out does not connect if it opens meanwhile', closingAfterTimeOut, {
      type: 'socketOpened',
      attempt: 3,
    }),
    {
      name: 'a socket the user asked for that closes before it opened says the bridge did not answer',
      state: handshaking('byUser'),
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(2000),
      effects: [
        DISCONNECTED,
        error(`Cannot connect to ${ADDRESS} (no answer; retrying)`),
        stop('handshakeWait'),
        settle(3, false),
        ...retryIn(1000),
      ],
    },
    {
      name: 'an automatic retry’s socket that closes before it opened retries in silence',
      state: handshaking('automatic', 4000),
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(8000),
      effects: [DISCONNECTED, stop('handshakeWait'), settle(3, false), ...retryIn(4000)],
    },
    {
      name: 'the retry delay stops growing at 30 s',
      state: handshaking('automatic', 16000),
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(30000),
      effects: [DISCONNECTED, stop('handshakeWait'), settle(3, false), ...retryIn(16000)],
    },
    {
      name: 'the retry after 30 s waits 30 s again',
      state: handshaking('automatic', 30000),
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(30000),
      effects: [DISCONNECTED, stop('handshakeWait'), settle(3, false), ...retryIn(30000)],
    },
    {
      name: 'a socket error while connecting leaves the rest to the close that follows',
      state: handshaking(),
      event: { type: 'socketError', attempt: 3 },
      next: handshaking(),
      effects: [DISCONNECTED],
    },
    {
      name: 'a socket error while open leaves the rest to the close that follows',
      state: open,
      event: { type: 'socketError', attempt: 3 },
      next: open,
      effects: [DISCONNECTED],
    },
    {
      name: 'an open socket that closes is retried after 1 s',
      state: open,
      event: { type: 'socketClosed', attempt: 3 },
      next: waitingToRetry(2000),
      effects: [DISCONNECTED, ...retryIn(1000)],
    },
    {
      name: 'a socket that cannot be made is reported with the address alone and not retried',
      state: handshaking(),
      event: { type: 'socketNotCreated', attempt: 3 },
      next: idle(),
      effects: [stop('handshakeWait'), DISCONNECTED, error(`Cannot connect to ${ADDRESS}`), settle(3, false)],
    },
    {
      name: 'an empty address is refused with the reason, asking nothing',
      state: idle(),
      event: { type: 'connect', address: '' },
      next: idle(4),
      effects: [DROP, DISCONNECTED, error('Cannot connect: the PLC address is empty'), settle(4, false)],
    },
    {
      name: 'an address with a scheme is refused with the reason, and what ran before it ends',
      state: open,
      event: { type: 'connect', address: `http://${ADDRESS}` },
      next: idle(4),
      effects: [
        CLOSE,
        DROP,
        DISCONNECTED,
        error(`Cannot connect to http://${ADDRESS} (not a host or host:port)`),
        settle(4, false),
      ],
    },
  ]);
});

describe('retries', () => {
  run([
    {
      name: 'the end of the retry wait begins an automatic attempt at the address as it is now, keeping the delay',
      state: waitingToRetry(16000),
      event: { type: 'timerFired', timer: 'retryWait', address: OTHER },
      next: { phase: 'listing', attempt: 4, address: OTHER, start: 'automatic', retryDelay: 16000 },
      effects: [DROP, ...asking(4, OTHER)],
    },
    {
      name: 'a retry to an address the user made unusable meanwhile is refused and ends the retries',
      state: waitingToRetry(),
      event: { type: 'timerFired', timer: 'retryWait', address: '' },
      next: idle(4),
      effects: [DROP, DISCONNECTED, error('Cannot connect: the PLC address is empty'), settle(4, false)],
    },
    {
      name: 'a connect during the retry wait stops it and starts the delays over',
      state: waitingToRetry(8000),
      event: { type: 'connect', address: ADDRESS },
      next: { phase: 'listing', attempt: 4, address: ADDRESS, start: 'byUser', retryDelay: 1000 },
      effects: [stop('retryWait'), DROP, ...asking(4)],
    },
  ]);
});

describe('connecting again and disconnecting', () => {
  const forgotten = (name: string, state: ClientState, ending: ClientEffect[]): Case => ({
    name,
    state,
    event: { type: 'disconnect' },
    next: idle(),
    effects: [...ending, DROP, FORGOTTEN],
  });
  run([
    forgotten('a disconnect while the list is awaited ends the attempt with false', listing(), [
      stop('listWait'),
      settle(3, false),
    ]),
    forgotten('a disconnect while the handshake runs ends the attempt and closes the socket', handshaking(), [
      stop('handshakeWait'),
      settle(3, false),
      CLOSE,
    ]),
    forgotten('a disconnect while open closes the socket', open, [CLOSE]),
    forgotten('a disconnect during the retry wait stops it', waitingToRetry(), [stop('retryWait')]),
    forgotten('a disconnect after a handshake’s time-out leaves the closing socket be', closingAfterTimeOut, []),
    forgotten('a disconnect while idle still forgets the variables', idle(), []),
    {
      name: 'a connect while the list is awaited ends that attempt with false and begins the next',
      state: listing('automatic', 8000),
      event: { type: 'connect', address: OTHER },
      next: { phase: 'listing', attempt: 4, address: OTHER, start: 'byUser', retryDelay: 1000 },
      effects: [stop('listWait'), settle(3, false), DROP, ...asking(4, OTHER)],
    },
    {
      name: 'a connect while the handshake runs closes that socket and ends its attempt',
      state: handshaking(),
      event: { type: 'connect', address: ADDRESS },
      next: { phase: 'listing', attempt: 4, address: ADDRESS, start: 'byUser', retryDelay: 1000 },
      effects: [stop('handshakeWait'), settle(3, false), CLOSE, DROP, ...asking(4)],
    },
    {
      name: 'a connect while open closes the socket and drops the records not written yet',
      state: open,
      event: { type: 'connect', address: ADDRESS },
      next: { phase: 'listing', attempt: 4, address: ADDRESS, start: 'byUser', retryDelay: 1000 },
      effects: [CLOSE, DROP, ...asking(4)],
    },
    {
      name: 'a connect after a handshake’s time-out begins the next attempt without waiting for the close',
      state: closingAfterTimeOut,
      event: { type: 'connect', address: ADDRESS },
      next: { phase: 'listing', attempt: 4, address: ADDRESS, start: 'byUser', retryDelay: 1000 },
      effects: [DROP, ...asking(4)],
    },
  ]);
});

describe('late and stale events change nothing', () => {
  const listingNewer: ClientState = { phase: 'listing', attempt: 4, address: OTHER, start: 'byUser', retryDelay: 1000 };
  run([
    ignored('the list answer after its time-out', waitingToRetry(), {
      type: 'listAnswered',
      attempt: 3,
      variables: [],
    }),
    ignored('the list answer after a disconnect', idle(), {
      type: 'listAnswered',
      attempt: 3,
      variables: [{ name: 'A', type: 'DINT', value: 1 }],
    }),
    ignored('the list answer of an overtaken attempt', listingNewer, {
      type: 'listAnswered',
      attempt: 3,
      variables: [],
    }),
    ignored('a frame after a disconnect', idle(), message(bytes(ONE_RECORD).buffer)),
    ignored('a frame of an overtaken attempt’s socket', { ...open, attempt: 4 }, message(bytes(ONE_RECORD).buffer)),
    ignored('the close of the socket a disconnect closed', idle(), { type: 'socketClosed', attempt: 3 }),
    ignored('an error of the socket a disconnect closed', idle(), { type: 'socketError', attempt: 3 }),
    ignored('the close of an overtaken attempt’s socket', listingNewer, { type: 'socketClosed', attempt: 3 }),
    ignored(
      'the opening of an overtaken attempt’s socket',
      { ...handshaking(), attempt: 4 },
      { type: 'socketOpened', attempt: 3 },
    ),
    ignored('an overtaken attempt’s socket that cannot be made', listingNewer, {
      type: 'socketNotCreated',
      attempt: 3,
    }),
    ignored('a list time-out once the list has answered', handshaking(), { type: 'timerFired', timer: 'listWait' }),
    ignored('a retry wait that ends after a disconnect', idle(), {
      type: 'timerFired',
      timer: 'retryWait',
      address: ADDRESS,
    }),
  ]);
});
