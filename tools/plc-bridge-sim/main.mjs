#!/usr/bin/env node
// Starts the PLC bridge simulator on 127.0.0.1 and prints its port as the
// first line of standard output, so a script can start it with --port 0 and
// read where it listens.
//
//   node tools/plc-bridge-sim/main.mjs [--port N] [--variables FILE] [--repeat MS]

import { readFile } from 'node:fs/promises';
import { parseArgs } from 'node:util';
import { startPlcBridge } from './bridge.mjs';

// A small plant to look at when the simulator is tried by hand.
const DEMO_VARIABLES = [
  { name: 'Motor_Speed', type: 'REAL', value: 1450.5 },
  { name: 'Tank_Level', type: 'INT', value: 62 },
  { name: 'Pump_Running', type: 'BOOL', value: true },
  { name: 'Batch_Count', type: 'DWORD', value: 1204 },
];

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '0' },
    variables: { type: 'string' },
    repeat: { type: 'string', default: '0' },
  },
});

const port = Number(values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`plc-bridge-sim: --port must be 0 to 65535, not ${values.port}`);
  process.exit(2);
}
const variables = values.variables ? JSON.parse(await readFile(values.variables, 'utf8')) : DEMO_VARIABLES;
const bridge = await startPlcBridge({ port, variables, repeatMs: Number(values.repeat) || 0 });
console.log(bridge.port);
console.error(`plc-bridge-sim: ${bridge.url}/api/variables, ${bridge.wsUrl}, control under ${bridge.url}/control/`);

const stop = () => bridge.close().then(() => process.exit(0));
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
