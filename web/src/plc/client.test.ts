// The designer's PLC client against the bridge simulator on loopback: real
// HTTP and WebSocket traffic, with the client's timers fired by hand.
import { afterEach, describe, expect, it } from 'vitest';
import type { DisplayFrame } from './displayFrame';
import { createManualTimers } from '../testing/manualTimers';
import { type PlcBridgeSim, type SimRecord, nodePlcTransport, startPlcBridge } from '../testing/plcBridgeSim';
import { makeTestStore } from '../testing/testStore';
import { waitForState, waitUntil } from '../testing/waitForState';

const TABLE: SimRecord[] = [
  { name: 'Motor_Speed', type: 'REAL', value: 1.5 },
  { name: 'Tank_Level', type: 'DINT', value: 40 },
  { name: 'Pump_Running', type: 'BOOL', value: true },
];

const bridges: PlcBridgeSim[] = [];

async function bridge(variables: SimRecord[] = TABLE): Promise<PlcBridgeSim> {
  const started = await startPlcBridge(variables);
  bridges.push(started);
  return started;
}

// Each frame's records are written at once unless a test draws the display
// frames itself, so the tests of the protocol see one store change per frame.
const writeAtOnce: DisplayFrame = (write) => write();

function designerFor(
  address: string,
  {
    displayFrame = writeAtOnce,
    plcTransport = nodePlcTransport,
  }: { displayFrame?: DisplayFrame; plcTransport?: typeof nodePlcTransport } = {},
) {
  const clock = createManualTimers();
  const store = makeTestStore({ timers: clock.timers, plcTransport, displayFrame });
  store.getState().setPlcIp(address);
  return { store, clock };
}

type Designer = ReturnType<typeof designerFor>;
const designers: Designer[] = [];

function designer(address: string, options?: Parameters<typeof designerFor>[1]): Designer {
  const made = designerFor(address, options);
  designers.push(made);
  return made;
}

const toastMessage = ({ store }: Designer) => store.getState().toast?.message;

afterEach(async () => {
  for (const { store } of designers.splice(0)) store.getState().disconnectPlc();
  await Promise.all(bridges.splice(0).map((each) => each.close()));
});

describe('connected to a bridge', () => {
  it('lists the variables, then merges each frame in one change, keeping the order', async () => {
    const sim = await bridge();
    const plc = designer(sim.host);
    expect(await plc.store.getState().connectPlc()).toBe(true);
    expect(plc.store.getState()).toMatchObject({ plcConnected: true, plcConnecting: false });
    expect(plc.store.getState().plcVariables).toEqual(TABLE);

    const lists: unknown[] = [];
    plc.store.subscribe((state, previous) => {
      if (state.plcVariables !== previous.plcVariables) lists.push(state.plcVariables);
    });
    sim.sendText('{"Tank_Level": 99}');
    sim.sendRaw('02 00 00');
    sim.sendRaw('01 00 00');
    sim.sendRaw('01');
    sim.sendUpdate([
      { name: 'Tank_Level', type: 200, value: 80 },
      { nameBytes: 'c3 a9', type: 'WORD', value: 7 },
      { name: 'Motor_Speed', type: 'REAL', value: 2.5 },
    ]);
    const { plcVariables } = await waitForState(plc.store, (state) => state.plcVariables.length === 4);
    expect(plcVariables).toEqual([
      { name: 'Motor_Speed', type: 'REAL', value: 2.5 },
      { name: 'Tank_Level', type: 'DINT', value: 80 },
      { name: 'Pump_Running', type: 'BOOL', value: true },
      { name: 'é', type: 'WORD', value: 7 },
    ]);
    expect(lists).toHaveLength(1);
  });

  it('makes one store change for a frame of any size and none for a frame without records', async () => {
    const sim = await bridge();
    const plc = designer(sim.host);
    await plc.store.getState().connectPlc();
    let changes = 0;
    plc.store.subscribe(() => {
      changes += 1;
    });
    sim.sendRaw('01 00 00');
    sim.sendRaw('01');
    const records = Array.from({ length: 1000 }, (_, index) => ({
      name: `Value_${index}`,
      type: 'DINT',
      value: index,
    }));
    sim.sendUpdate(records);
    // Frames arrive in order, so the empty ones were handled before the list grew.
    await waitForState(plc.store, (state) => state.plcVariables.length === TABLE.length + records.length);
    expect(changes).toBe(1);
    sim.sendUpdate([{ name: 'Tank_Level', type: 'DINT', value: 41 }]);
    await waitForState(plc.store, (state) => state.plcVariables[1].value === 41);
    expect(changes).toBe(2);
  });

  it('writes the frames received between two display frames in one change, the newest value of each name', async () => {
    const sim = await bridge();
    const requested: Array<() => void> = [];
    let messages = 0;
    const counting = {
      ...nodePlcTransport,
      createWebSocket: (url: string) => {
        const socket = nodePlcTransport.createWebSocket(url);
        socket.addEventListener('message', () => (messages += 1));
        return socket;
      },
    };
    const { store: counted } = designer(sim.host, {
      displayFrame: (write) => requested.push(write),
      plcTransport: counting,
    });
    const draw = () => requested.splice(0).forEach((write) => write());
    expect(await counted.getState().connectPlc()).toBe(true);
    // The bridge sends its table as the socket opens.
    await waitUntil(() => messages === 1);
    draw();
    let changes = 0;
    counted.subscribe((state, previous) => {
      if (state.plcVariables !== previous.plcVariables) changes += 1;
    });
    sim.sendUpdate([{ name: 'Tank_Level', type: 'DINT', value: 41 }]);
    sim.sendUpdate([
      { name: 'Fresh', type: 'INT', value: 1 },
      { name: 'Tank_Level', type: 'DINT', value: 42 },
    ]);
    sim.sendUpdate([{ name: 'Fresh', type: 200, value: 2 }]);
    await waitUntil(() => messages === 4);
    expect(changes).toBe(0);
    expect(requested).toHaveLength(1);
    draw();
    expect(changes).toBe(1);
    expect(counted.getState().plcVariables).toEqual([
      ...TABLE.slice(0, 1),
      { name: 'Tank_Level', type: 'DINT', value: 42 },
      TABLE[2],
      { name: 'Fresh', type: 'INT', value: 2 },
    ]);

    // What a disconnect finds unwritten is dropped with the variables.
    sim.sendUpdate([{ name: 'Tank_Level', type: 'DINT', value: 43 }]);
    await waitUntil(() => messages === 5);
    counted.getState().disconnectPlc();
    draw();
    expect(counted.getState().plcVariables).toEqual([]);
  });

  it.each([
    { name: 'a 404 answer keeps the old list', answer: { status: 404, body: 'not here' }, expected: 'kept' },
    { name: 'a body that is not JSON keeps the old list', answer: { body: '<html>' }, expected: 'kept' },
    { name: 'a non-list keeps the old list', answer: { body: { variables: 'x' } }, expected: 'kept' },
    { name: 'an empty JSON object empties the list', answer: { body: {} }, expected: 'empty' },
  ])('still opens the socket when $name', async ({ answer, expected }) => {
    const sim = await bridge([]);
    sim.setVariablesAnswer(answer);
    const plc = designer(sim.host);
    const known = [{ name: 'Old', type: 'DINT', value: 1 }];
    plc.store.setState({ plcVariables: known });
    expect(await plc.store.getState().connectPlc()).toBe(true);
    expect(plc.store.getState().plcVariables).toEqual(expected === 'kept' ? known : []);
    expect(toastMessage(plc)).toBeUndefined();
  });

  it('disconnecting closes the socket, forgets the variables and schedules nothing', async () => {
    const sim = await bridge();
    const plc = designer(sim.host);
    await plc.store.getState().connectPlc();
    await sim.waitForConnections(1);
    plc.store.getState().disconnectPlc();
    expect(plc.store.getState()).toMatchObject({ plcConnected: false, plcConnecting: false, plcVariables: [] });
    await sim.waitFor((each) => each.connectionCount === 0);
    expect(plc.clock.pendingDelays()).toEqual([]);
  });

  it('keeps its address when plcIp changes, and reconnects to the new one after a close', async () => {
    const first = await bridge();
    const second = await bridge([{ name: 'Other', type: 'INT', value: 3 }]);
    const plc = designer(first.host);
    await plc.store.getState().connectPlc();
    plc.store.getState().setPlcIp(second.host);
    expect(plc.store.getState().plcConnected).toBe(true);
    expect(second.attempts).toHaveLength(0);

    first.dropConnections();
    await waitForState(plc.store, (state) => !state.plcConnected);
    expect(plc.clock.pendingDelays()).toEqual([1000]);
    plc.clock.fire(1000);
    await waitForState(plc.store, (state) => state.plcConnected);
    expect(second.attempts).toHaveLength(1);
    expect(plc.store.getState().plcVariables).toEqual([{ name: 'Other', type: 'INT', value: 3 }]);
  });
});

describe('reconnecting', () => {
  it('says once why a refusing bridge is not connected, then retries after 1, 2, 4, 8 and 16 s and every 30 s, each try asking for the list first', async () => {
    const sim = await bridge();
    sim.setMode('refuse');
    const plc = designer(sim.host);
    expect(await plc.store.getState().connectPlc()).toBe(false);
    expect(plc.store.getState()).toMatchObject({
      toast: { kind: 'error', message: `Cannot connect to ${sim.host} (no answer; retrying)` },
      plcConnecting: false,
      plcConnected: false,
      plcRetrying: true,
    });
    plc.store.getState().dismissToast();
    const delays: number[] = [];
    for (let attempt = 2; attempt <= 8; attempt += 1) {
      const [delay] = plc.clock.pendingDelays();
      delays.push(delay);
      plc.clock.fire(delay);
      await sim.waitForAttempts(attempt);
      await waitForState(plc.store, (state) => !state.plcConnecting);
      expect(sim.variableRequests).toBe(attempt);
    }
    expect(delays).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000]);
    // The automatic retries add no notification of their own.
    expect(plc.store.getState().toast).toBeNull();

    sim.setMode('accept');
    plc.clock.fire(30000);
    await waitForState(plc.store, (state) => state.plcConnected);
    expect(plc.store.getState().plcRetrying).toBe(false);
    sim.dropConnections();
    await waitForState(plc.store, (state) => !state.plcConnected);
    expect(plc.clock.pendingDelays()).toEqual([1000]);
  });

  it('stops retrying when disconnected while a retry waits', async () => {
    const sim = await bridge();
    sim.setMode('refuse');
    const plc = designer(sim.host);
    await plc.store.getState().connectPlc();
    expect(plc.store.getState().plcRetrying).toBe(true);
    plc.store.getState().disconnectPlc();
    expect(plc.store.getState()).toMatchObject({ plcRetrying: false, plcConnecting: false });
    plc.store.getState().dismissToast();
    expect(plc.clock.pendingDelays()).toEqual([]);
    expect(sim.variableRequests).toBe(1);
  });

  it('gives up on a handshake that never completes after 8000 ms, then reconnects', async () => {
    const sim = await bridge();
    sim.setMode('stall');
    const plc = designer(sim.host);
    const result = plc.store.getState().connectPlc();
    await sim.waitForAttempts(1);
    expect(plc.store.getState()).toMatchObject({ plcConnecting: true, plcConnected: false });
    expect(plc.clock.pendingDelays()).toEqual([8000]);
    plc.clock.fire(8000);
    expect(await result).toBe(false);
    expect(plc.store.getState()).toMatchObject({ plcConnecting: false, plcConnected: false });
    expect(plc.store.getState().toast).toMatchObject({
      kind: 'error',
      message: `Cannot connect to ${sim.host} (timeout)`,
    });
    await waitUntil(() => plc.clock.pendingDelays().includes(1000));
    expect(plc.clock.pendingDelays().sort()).toEqual([1000, 6000]);
  });

  it('gives up on a variable list that never comes after 8000 ms, opens no socket for it, then reconnects', async () => {
    const sim = await bridge();
    sim.setVariablesAnswer({ hold: true });
    const plc = designer(sim.host);
    const result = plc.store.getState().connectPlc();
    await sim.waitFor((each) => each.variableRequests === 1);
    expect(plc.clock.pendingDelays()).toEqual([8000]);
    plc.clock.fire(8000);
    expect(await result).toBe(false);
    expect(plc.store.getState()).toMatchObject({
      plcConnecting: false,
      plcConnected: false,
      toast: { kind: 'error', message: `Cannot connect to ${sim.host} (timeout)` },
    });
    expect(plc.clock.pendingDelays().sort()).toEqual([1000, 6000]);

    // The late answer of the abandoned request changes nothing.
    sim.releaseVariableRequests();
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(sim.attempts).toHaveLength(0);
    expect(plc.store.getState().plcVariables).toEqual([]);

    sim.setVariablesAnswer({});
    plc.clock.fire(1000);
    await waitForState(plc.store, (state) => state.plcConnected);
    expect(plc.store.getState().plcVariables).toEqual(TABLE);
  });

  it.each([
    { address: '127.0.0.1:1 /x', message: 'Cannot connect to 127.0.0.1:1 /x (not a host or host:port)' },
    { address: 'http://127.0.0.1:1', message: 'Cannot connect to http://127.0.0.1:1 (not a host or host:port)' },
    {
      address: 'ws://127.0.0.1:1/ws/plc',
      message: 'Cannot connect to ws://127.0.0.1:1/ws/plc (not a host or host:port)',
    },
    { address: '127.0.0.1:99999', message: 'Cannot connect to 127.0.0.1:99999 (not a host or host:port)' },
    { address: '', message: 'Cannot connect: the PLC address is empty' },
  ])(
    'refuses the address "$address" with the reason, asking nothing and not retrying',
    async ({ address, message }) => {
      const asked: string[] = [];
      const clock = createManualTimers();
      const store = makeTestStore({
        timers: clock.timers,
        plcTransport: {
          fetch: (url) => {
            asked.push(url);
            return Promise.reject(new TypeError('refused'));
          },
          createWebSocket: (url) => {
            asked.push(url);
            throw new SyntaxError('refused');
          },
        },
      });
      store.getState().setPlcIp(address);
      expect(await store.getState().connectPlc()).toBe(false);
      expect(store.getState().toast).toMatchObject({ kind: 'error', message });
      expect(store.getState()).toMatchObject({ plcConnecting: false, plcConnected: false, plcRetrying: false });
      expect(asked).toEqual([]);
      expect(clock.pendingDelays()).toEqual([6000]);
    },
  );

  it('still reports a socket that cannot be created with the address alone', async () => {
    const clock = createManualTimers();
    const store = makeTestStore({ timers: clock.timers });
    store.getState().setPlcIp('127.0.0.1:1');
    expect(await store.getState().connectPlc()).toBe(false);
    expect(store.getState().toast).toMatchObject({ kind: 'error', message: 'Cannot connect to 127.0.0.1:1' });
    expect(clock.pendingDelays()).toEqual([6000]);
  });
});

describe('overtaken attempts', () => {
  it('ignores the answer, socket and time-out of an attempt that a newer one overtook', async () => {
    const slow = await bridge([{ name: 'Slow', type: 'DINT', value: 1 }]);
    const stalling = await bridge();
    const good = await bridge([{ name: 'Good', type: 'DINT', value: 2 }]);
    slow.setVariablesAnswer({ hold: true });
    stalling.setMode('stall');
    const plc = designer(slow.host);

    const first = plc.store.getState().connectPlc();
    await slow.waitFor((each) => each.variableRequests === 1);
    plc.store.getState().setPlcIp(stalling.host);
    const second = plc.store.getState().connectPlc();
    await stalling.waitForAttempts(1);
    plc.store.getState().setPlcIp(good.host);
    expect(await plc.store.getState().connectPlc()).toBe(true);
    expect(await first).toBe(false);
    expect(await second).toBe(false);

    slow.releaseVariableRequests();
    stalling.dropConnections();
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(slow.attempts).toHaveLength(0);
    expect(plc.store.getState()).toMatchObject({
      plcConnected: true,
      plcVariables: [{ name: 'Good', type: 'DINT', value: 2 }],
      toast: null,
    });
    expect(plc.clock.pendingDelays()).toEqual([]);
  });

  it.each([
    { name: 'succeeds', answer: { status: 200 } },
    { name: 'fails', answer: { status: 500, body: 'broken' } },
  ])(
    'disconnecting during the variable request leaves no list and no socket when the request then $name',
    async ({ answer }) => {
      const sim = await bridge();
      sim.setVariablesAnswer({ ...answer, hold: true });
      const plc = designer(sim.host);
      const result = plc.store.getState().connectPlc();
      await sim.waitFor((each) => each.variableRequests === 1);
      plc.store.getState().disconnectPlc();
      sim.releaseVariableRequests();
      expect(await result).toBe(false);
      await new Promise((resolve) => setTimeout(resolve, 100));
      expect(sim.attempts).toHaveLength(0);
      expect(plc.store.getState()).toMatchObject({ plcConnected: false, plcConnecting: false, plcVariables: [] });
      expect(plc.clock.pendingDelays()).toEqual([]);
    },
  );
});
