// A PLC bridge on loopback for tests and for trying the designer and the
// runtime page by hand: the variable list over HTTP, VAR_UPDATE frames on the
// WebSocket /ws/plc, every client message recorded, and switches that make it
// misbehave the way a real bridge or network can.

import http from 'node:http';
import { EventEmitter } from 'node:events';
import { WebSocketServer } from 'ws';
import { decodeForceVar, encodeVarUpdate, toBytes, typeCode, typeName } from './frames.mjs';
import { handleControlRequest } from './control.mjs';

export const HOST = '127.0.0.1';
export const WS_PATH = '/ws/plc';
export const VARIABLES_PATH = '/api/variables';

// How the bridge meets a WebSocket handshake: 'accept' completes it,
// 'refuse' closes the TCP connection at once, 'stall' keeps the connection
// open and never answers.
export const CONNECTION_MODES = Object.freeze(['accept', 'refuse', 'stall']);

// A WebSocket close frame with the status 1000 (normal closure), written by
// hand where the bridge must not let the library finish the handshake.
const CLOSE_FRAME = Buffer.from([0x88, 0x02, 0x03, 0xe8]);

const CORS_HEADERS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
  'Access-Control-Allow-Headers': 'Content-Type',
};

function sendJson(response, status, value) {
  response.writeHead(status, { ...CORS_HEADERS, 'Content-Type': 'application/json' });
  response.end(JSON.stringify(value));
}

function variableEntry({ name, type, value }) {
  return { name: String(name), type: typeof type === 'number' ? typeName(type) : String(type ?? 'DINT'), value };
}

// The type a new variable gets from its first value when none is given.
function typeOfValue(value) {
  if (typeof value === 'boolean') return 'BOOL';
  if (typeof value === 'number' && !Number.isInteger(value)) return 'REAL';
  return 'DINT';
}

class PlcBridge extends EventEmitter {
  #server = http.createServer((request, response) => this.#handleRequest(request, response));
  #webSockets = new WebSocketServer({ noServer: true });
  #clients = new Set();
  #stalledSockets = new Set();
  #tcpSockets = new WeakMap();
  #heldSockets = new Set();
  #heldVariableRequests = [];
  #repeatTimer = null;

  mode = 'accept';
  port = 0;
  variables = [];
  attempts = [];
  messages = [];
  forces = [];
  variableRequests = 0;
  variablesAnswer = { status: 200, body: undefined, hold: false };

  constructor(variables) {
    super();
    this.variables = variables.map(variableEntry);
    this.#server.on('upgrade', (request, socket, head) => this.#handleUpgrade(request, socket, head));
  }

  get host() {
    return `${HOST}:${this.port}`;
  }

  get url() {
    return `http://${this.host}`;
  }

  get wsUrl() {
    return `ws://${this.host}${WS_PATH}`;
  }

  get connectionCount() {
    return this.#clients.size;
  }

  // Connections closed by closeAndHold() whose TCP the client has not yet
  // given up.
  get heldConnectionCount() {
    return this.#heldSockets.size;
  }

  async listen(port) {
    await new Promise((resolve, reject) => {
      this.#server.once('error', reject);
      this.#server.listen(port, HOST, () => resolve());
    });
    this.port = this.#server.address().port;
  }

  // --- Frames to the clients ---

  sendUpdate(records) {
    return this.sendRaw(encodeVarUpdate(records));
  }

  sendTable() {
    return this.sendUpdate(this.variables);
  }

  // Changes one variable of the table (adding it when it is new) and sends
  // it to every client as a frame of that one record.
  setValue(name, value, type) {
    let entry = this.variables.find((variable) => variable.name === name);
    if (!entry) {
      entry = variableEntry({ name, type: type ?? typeOfValue(value), value });
      this.variables.push(entry);
    }
    entry.value = value;
    if (type !== undefined) entry.type = variableEntry({ name, type }).type;
    return this.sendUpdate([{ name: entry.name, type: typeCode(entry.type), value }]);
  }

  setVariables(variables) {
    this.variables = variables.map(variableEntry);
  }

  sendRaw(bytes) {
    return this.#broadcast(toBytes(bytes), true);
  }

  sendText(text) {
    return this.#broadcast(String(text), false);
  }

  sendJson(value) {
    return this.sendText(JSON.stringify(value));
  }

  // Every further frame of the table, every `milliseconds`; 0 stops it.
  repeatTable(milliseconds) {
    clearInterval(this.#repeatTimer);
    this.#repeatTimer = milliseconds > 0 ? setInterval(() => this.sendTable(), milliseconds) : null;
  }

  #broadcast(data, binary) {
    let reached = 0;
    for (const client of this.#clients) {
      if (client.readyState !== client.OPEN) continue;
      client.send(data, { binary });
      reached += 1;
    }
    return reached;
  }

  // --- Connections ---

  setMode(mode) {
    if (!CONNECTION_MODES.includes(mode)) throw new Error(`unknown connection mode ${mode}`);
    this.mode = mode;
    this.#changed();
  }

  // Cuts every connection without a closing handshake, as a lost network
  // does; handshakes kept waiting by 'stall' and connections held by
  // closeAndHold() are cut too.
  dropConnections() {
    for (const client of this.#clients) client.terminate();
    for (const socket of [...this.#stalledSockets, ...this.#heldSockets]) socket.destroy();
    this.#stalledSockets.clear();
    this.#heldSockets.clear();
  }

  // Closes every connection with a closing handshake after the frames
  // already queued for it, as a bridge going down for a restart does: the
  // client gets every frame sent before the close.
  closeConnections(code = 1001) {
    for (const client of this.#clients) client.close(code);
  }

  // Sends every client a close frame and then keeps its TCP connection open
  // without reading from it, as a bridge that never ends the closing
  // handshake: the client's socket stays closing until it gives up and
  // closes the TCP connection itself.
  closeAndHold() {
    for (const client of this.#clients) {
      const socket = this.#tcpSockets.get(client);
      this.#clients.delete(client);
      socket.removeAllListeners('data');
      socket.on('data', () => {});
      socket.write(CLOSE_FRAME);
      this.#heldSockets.add(socket);
      socket.on('close', () => {
        this.#heldSockets.delete(socket);
        this.#changed();
      });
    }
    this.#changed();
  }

  #handleUpgrade(request, socket, head) {
    socket.on('error', () => {});
    const path = new URL(request.url, this.url).pathname;
    if (path !== WS_PATH) {
      this.#recordAttempt(path, 'not-found');
      socket.end('HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n');
      return;
    }
    this.#recordAttempt(path, this.mode);
    if (this.mode === 'refuse') {
      socket.destroy();
      return;
    }
    if (this.mode === 'stall') {
      this.#stalledSockets.add(socket);
      socket.on('close', () => this.#stalledSockets.delete(socket));
      return;
    }
    this.#webSockets.handleUpgrade(request, socket, head, (client) => {
      this.#tcpSockets.set(client, socket);
      this.#accept(client);
    });
  }

  #accept(client) {
    this.#clients.add(client);
    client.on('message', (data, isBinary) => this.#recordMessage(data, isBinary));
    client.on('error', () => {});
    client.on('close', () => {
      this.#clients.delete(client);
      this.emit('disconnection');
      this.#changed();
    });
    if (this.variables.length > 0) client.send(encodeVarUpdate(this.variables), { binary: true });
    this.emit('connection');
    this.#changed();
  }

  #recordAttempt(path, outcome) {
    this.attempts.push({ at: Date.now(), path, outcome });
    this.emit('attempt', outcome);
    this.#changed();
  }

  #recordMessage(data, isBinary) {
    const bytes = Buffer.from(data);
    const force = isBinary ? decodeForceVar(bytes) : null;
    this.messages.push({ binary: isBinary, bytes: [...bytes], text: isBinary ? null : bytes.toString('utf8'), force });
    if (force) {
      this.forces.push(force);
      this.emit('force', force);
    }
    this.#changed();
  }

  // --- HTTP ---

  // The answer to GET /api/variables from now on: a status, a body (a text
  // as it is, anything else as JSON; absent: the variable table), and
  // whether requests wait for releaseVariableRequests().
  setVariablesAnswer({ status = 200, body, hold = false } = {}) {
    this.variablesAnswer = { status, body, hold };
    if (!hold) this.releaseVariableRequests();
  }

  releaseVariableRequests() {
    const held = this.#heldVariableRequests;
    this.#heldVariableRequests = [];
    for (const response of held) this.#answerVariables(response);
  }

  #answerVariables(response) {
    if (response.destroyed) return;
    const { status, body } = this.variablesAnswer;
    const text =
      body === undefined
        ? JSON.stringify({ variables: this.variables })
        : typeof body === 'string'
          ? body
          : JSON.stringify(body);
    response.writeHead(status, { ...CORS_HEADERS, 'Content-Type': 'application/json' });
    response.end(text);
  }

  #handleRequest(request, response) {
    const path = new URL(request.url, this.url).pathname;
    if (request.method === 'OPTIONS') {
      response.writeHead(204, CORS_HEADERS);
      response.end();
      return;
    }
    if (path === VARIABLES_PATH && request.method === 'GET') {
      this.variableRequests += 1;
      this.emit('variables-request');
      this.#changed();
      if (this.variablesAnswer.hold) this.#heldVariableRequests.push(response);
      else this.#answerVariables(response);
      return;
    }
    if (path.startsWith('/control/')) {
      handleControlRequest(this, request, path).then(
        (answer) => sendJson(response, 200, answer),
        (error) => sendJson(response, 400, { error: error.message }),
      );
      return;
    }
    sendJson(response, 404, { error: `no such path ${path}` });
  }

  // --- Records for tests ---

  clearRecords() {
    this.attempts = [];
    this.messages = [];
    this.forces = [];
    this.variableRequests = 0;
    this.#changed();
  }

  state() {
    return {
      port: this.port,
      mode: this.mode,
      connections: this.connectionCount,
      heldConnections: this.heldConnectionCount,
      attempts: this.attempts,
      variableRequests: this.variableRequests,
      messages: this.messages,
      forces: this.forces,
      variables: this.variables,
    };
  }

  // Resolves once predicate(bridge) holds, checked now and after every
  // change of the bridge's records; rejects after timeoutMs.
  waitFor(predicate, timeoutMs = 5000) {
    return new Promise((resolve, reject) => {
      const check = () => {
        if (!predicate(this)) return;
        clearTimeout(timer);
        this.off('change', check);
        resolve(this);
      };
      const timer = setTimeout(() => {
        this.off('change', check);
        reject(new Error(`plc-bridge-sim: condition not met within ${timeoutMs} ms`));
      }, timeoutMs);
      this.on('change', check);
      check();
    });
  }

  waitForConnections(count, timeoutMs) {
    return this.waitFor((bridge) => bridge.connectionCount >= count, timeoutMs);
  }

  waitForAttempts(count, timeoutMs) {
    return this.waitFor((bridge) => bridge.attempts.length >= count, timeoutMs);
  }

  waitForForces(count, timeoutMs) {
    return this.waitFor((bridge) => bridge.forces.length >= count, timeoutMs);
  }

  #changed() {
    this.emit('change');
  }

  async close() {
    this.repeatTable(0);
    this.dropConnections();
    for (const response of this.#heldVariableRequests) response.destroy();
    this.#heldVariableRequests = [];
    this.#webSockets.close();
    this.#server.closeAllConnections();
    await new Promise((resolve) => this.#server.close(() => resolve()));
  }
}

// Starts a bridge on 127.0.0.1 (port 0: any free port) with a table of
// { name, type, value }; `repeatMs` > 0 resends the whole table that often.
export async function startPlcBridge({ port = 0, variables = [], repeatMs = 0 } = {}) {
  const bridge = new PlcBridge(variables);
  await bridge.listen(port);
  bridge.repeatTable(repeatMs);
  return bridge;
}
