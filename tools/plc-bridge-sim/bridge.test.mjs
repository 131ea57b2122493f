// Checks the simulator against the frame layout and its own control API, so
// the browser tests and the designer tests can trust what it sends and records.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import WebSocket from 'ws';
import { startPlcBridge } from './bridge.mjs';
import { encodeVarUpdate } from './frames.mjs';

function openClient(bridge) {
  const client = new WebSocket(bridge.wsUrl);
  const received = [];
  client.on('message', (data) => received.push([...Buffer.from(data)]));
  return new Promise((resolve, reject) => {
    client.once('open', () => resolve({ client, received }));
    client.once('error', reject);
  });
}

async function control(bridge, method, path, body) {
  const response = await fetch(`${bridge.url}${path}`, {
    method,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

test('VAR_UPDATE records carry the value in the form of their type', () => {
  const frame = encodeVarUpdate([
    { name: 'ab', type: 'REAL', value: 1.5, timestamp: 0x04030201 },
    { name: 'w', type: 7, value: 4294967295, timestamp: 0 },
    { nameBytes: 'c3 a9', type: 'BOOL', value: true, timestamp: 0 },
  ]);
  assert.deepEqual(
    [...frame],
    [
      0x01, 0x03, 0x00, 0x02, 0x00, 0x61, 0x62, 0x04, 0x00, 0x00, 0xc0, 0x3f, 0x01, 0x02, 0x03, 0x04, 0x01, 0x00, 0x77,
      0x07, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xc3, 0xa9, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00,
    ],
  );
});

test('a client gets the table on connecting and every change after; its writes are recorded', async (t) => {
  const bridge = await startPlcBridge({ variables: [{ name: 'n', type: 'DINT', value: -1 }] });
  t.after(() => bridge.close());
  const { client, received } = await openClient(bridge);
  await bridge.waitForConnections(1);
  assert.equal((await control(bridge, 'POST', '/control/set', { name: 'n', value: 7 })).body.reached, 1);
  client.send(Buffer.from([0x02, 0x01, 0x00, 0x6e, 0x04, 0x00, 0x00, 0x48, 0x41]));
  client.send('not a frame');
  await bridge.waitFor(() => bridge.messages.length === 2 && received.length === 2);
  assert.deepEqual(received[0].slice(0, 11), [0x01, 0x01, 0x00, 0x01, 0x00, 0x6e, 0x03, 0xff, 0xff, 0xff, 0xff]);
  assert.deepEqual(received[1].slice(3, 11), [0x01, 0x00, 0x6e, 0x03, 0x07, 0x00, 0x00, 0x00]);
  const { body } = await control(bridge, 'GET', '/control/forces');
  assert.deepEqual(body.forces, [
    { name: 'n', nameBytes: [0x6e], type: 4, value: 12.5, raw: [0x02, 0x01, 0x00, 0x6e, 0x04, 0x00, 0x00, 0x48, 0x41] },
  ]);
  assert.equal(bridge.messages[1].text, 'not a frame');
  await control(bridge, 'POST', '/control/drop');
  await bridge.waitFor(() => bridge.connectionCount === 0);
});

test('refuse and stall fail the handshake in their own way and count the attempt', async (t) => {
  const bridge = await startPlcBridge();
  t.after(() => bridge.close());
  await control(bridge, 'POST', '/control/mode', { mode: 'refuse' });
  const refused = new WebSocket(bridge.wsUrl);
  await new Promise((resolve) => refused.once('error', resolve));

  bridge.setMode('stall');
  const socket = net.connect(bridge.port, '127.0.0.1');
  socket.write(
    `GET /ws/plc HTTP/1.1\r\nHost: ${bridge.host}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
      'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n',
  );
  let answered = false;
  socket.on('data', () => {
    answered = true;
  });
  await bridge.waitForAttempts(2);
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(answered, false);
  const closed = new Promise((resolve) => socket.once('close', resolve));
  bridge.dropConnections();
  await closed;
  assert.deepEqual(
    bridge.attempts.map((attempt) => attempt.outcome),
    ['refuse', 'stall'],
  );
  assert.equal((await control(bridge, 'POST', '/control/mode', { mode: 'sleep' })).status, 400);
});

test('close-and-hold sends a close frame and keeps the TCP connection until the client gives it up', async (t) => {
  const bridge = await startPlcBridge();
  t.after(() => bridge.close());
  const socket = net.connect(bridge.port, '127.0.0.1');
  socket.write(
    `GET /ws/plc HTTP/1.1\r\nHost: ${bridge.host}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
      'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n',
  );
  let received = Buffer.alloc(0);
  let closedByBridge = false;
  socket.on('data', (chunk) => {
    received = Buffer.concat([received, chunk]);
  });
  socket.on('close', () => {
    closedByBridge = true;
  });
  await bridge.waitForConnections(1);
  await control(bridge, 'POST', '/control/close-and-hold');
  assert.equal(bridge.connectionCount, 0);
  await bridge.waitFor(() => received.includes(Buffer.from([0x88, 0x02, 0x03, 0xe8])));
  // The client's own close frame is not answered and the connection stays.
  socket.write(Buffer.from([0x88, 0x82, 0, 0, 0, 0, 0x03, 0xe8]));
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual([closedByBridge, bridge.heldConnectionCount], [false, 1]);
  socket.destroy();
  await bridge.waitFor(() => bridge.heldConnectionCount === 0);
});

test('the variable list answer can be replaced and held', async (t) => {
  const bridge = await startPlcBridge({ variables: [{ name: 'x', type: 4, value: 1.5 }] });
  t.after(() => bridge.close());
  const listed = await fetch(`${bridge.url}/api/variables`);
  assert.equal(listed.headers.get('access-control-allow-origin'), '*');
  assert.deepEqual(await listed.json(), { variables: [{ name: 'x', type: 'REAL', value: 1.5 }] });

  await control(bridge, 'POST', '/control/variables-answer', { status: 404, body: 'gone', hold: true });
  let settled = false;
  const pending = fetch(`${bridge.url}/api/variables`).then(async (response) => {
    settled = true;
    return [response.status, await response.text()];
  });
  await bridge.waitFor(() => bridge.variableRequests === 2);
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.equal(settled, false);
  await control(bridge, 'POST', '/control/release-variables');
  assert.deepEqual(await pending, [404, 'gone']);
});
