// VAR_UPDATE frames as bytes on the wire, and JSON text frames, as the page
// hands them to the callbacks bound to their names.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';
import {
  connectedPage,
  deliveredValues,
  launchBrowser,
  recordValues,
  sendAndSettle,
  textOf,
  waitInPage,
  widget,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const record = (name, type, value) => ({ name, type, value, timestamp: 0x01020304 });
const frame = (...records) => [...encodeVarUpdate(records)];

// A frame whose count says `count`, followed by the given records.
function frameWithCount(count, ...records) {
  const bytes = frame(...records);
  bytes[1] = count & 0xff;
  bytes[2] = count >> 8;
  return bytes;
}

const decodingCases = [
  { name: 'a message of two bytes', bytes: [0x01, 0x01], delivered: [] },
  { name: 'an echo of a write', bytes: [0x02, 0x01, 0x00, 0x61, 0x03, 0x01, 0x00, 0x00, 0x00], delivered: [] },
  { name: 'count 0 with a whole record after it', bytes: frameWithCount(0, record('a', 3, 5)), delivered: [] },
  {
    name: 'count 2 whose second record lacks its last timestamp byte',
    bytes: frame(record('a', 3, 5), record('b', 3, 6)).slice(0, -1),
    delivered: [['a', 5]],
  },
  {
    name: 'count 1 followed by a second record',
    bytes: frameWithCount(1, record('a', 3, 5), record('b', 3, 6)),
    delivered: [['a', 5]],
  },
  {
    name: 'REAL 00 00 C0 3F',
    bytes: frame({ ...record('r', 4, 0), valueBytes: '00 00 c0 3f' }),
    delivered: [['r', 1.5]],
  },
  {
    name: 'FF FF FF FF by type',
    bytes: frame(...[7, 8, 3, 9].map((type) => ({ ...record(`t${type}`, type, 0), valueBytes: 'ff ff ff ff' }))),
    delivered: [
      ['t7', 4294967295],
      ['t8', 4294967295],
      ['t3', -1],
      ['t9', -1],
    ],
  },
  {
    name: 'BOOL 2 and BOOL 0',
    bytes: frame(record('flag', 0, 2), record('off', 0, 0)),
    delivered: [
      ['flag', true],
      ['off', false],
    ],
  },
  {
    name: 'names of one character per byte',
    bytes: frame({ ...record('', 3, 1), nameBytes: 'c3 a9' }, { ...record('', 3, 2), nameBytes: 'e9' }),
    delivered: [
      ['\u00c3\u00a9', 1],
      ['\u00e9', 2],
    ],
  },
  {
    name: 'a variable named like an Object property before a bound one',
    bytes: frame(record('constructor', 3, 1), record('toString', 3, 1), record('a', 3, 7)),
    delivered: [['a', 7]],
  },
];

test('frames are decoded from their bytes, record by record', async (t) => {
  const { bridge, page } = await connectedPage(t, browser);
  await recordValues(page, ['a', 'b', 'r', 't7', 't8', 't3', 't9', 'flag', 'off', '\u00c3\u00a9', 'é']);
  for (const { name, bytes, delivered } of decodingCases) {
    await page.evaluate(() => {
      window.deliveredValues = [];
    });
    await sendAndSettle(page, bridge, bytes);
    assert.deepEqual(await deliveredValues(page), delivered, name);
  }
});

test('a record is delivered only when every field of it has arrived', async (t) => {
  const { bridge, page } = await connectedPage(t, browser);
  await recordValues(page, ['ab']);
  const whole = frame(record('ab', 3, 7));
  for (let length = 3; length < whole.length; length += 1) {
    await sendAndSettle(page, bridge, whole.slice(0, length));
  }
  assert.deepEqual(await deliveredValues(page), []);
  await sendAndSettle(page, bridge, whole);
  assert.deepEqual(await deliveredValues(page), [['ab', 7]]);
});

test('a BOOL record sets the state of a name a button uses and of no other name; a JSON frame never does', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, {
    widgets: [widget('button', { id: 'pump', variableName: 'Pump', dataType: 'BOOL' })],
  });
  await recordValues(page, ['Pump', 'Unbound_Flag']);
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), { Pump: false });
  await sendAndSettle(page, bridge, frame(record('Unbound_Flag', 0, 2), record('Pump', 0, 2)));
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), { Pump: true });
  bridge.sendJson({ Pump: false, Other: true });
  await waitInPage(page, () => window.deliveredValues.length === 3);
  assert.deepEqual(await deliveredValues(page), [
    ['Unbound_Flag', true],
    ['Pump', true],
    ['Pump', false],
  ]);
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), { Pump: true });
});

test('a bridge sending ever new BOOL names for 30 s leaves the heap flat, and the buttons still toggle', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, {
    widgets: [widget('button', { id: 'pump', variableName: 'Pump', dataType: 'BOOL' })],
  });
  await recordValues(page, []);
  const cdp = await page.context().newCDPSession(page);
  const heapBytes = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await cdp.send('Runtime.getHeapUsage')).usedSize;
  };
  let nameNumber = 0;
  const floodFrame = () => Array.from({ length: 1000 }, () => record(`Flood.Flag${nameNumber++}`, 0, 1));
  const flood = async (milliseconds) => {
    const end = Date.now() + milliseconds;
    while (Date.now() < end) {
      bridge.sendUpdate(floodFrame());
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await sendAndSettle(page, bridge, []);
  };
  await flood(2000);
  const before = await heapBytes();
  await flood(28000);
  const grown = (await heapBytes()) - before;
  t.diagnostic(`${nameNumber} names sent; heap grew by ${(grown / 1048576).toFixed(2)} MiB`);
  assert.ok(grown < 4 * 1048576, `the heap grew by ${grown} bytes`);

  await sendAndSettle(page, bridge, frame(record('Pump', 0, 1)));
  bridge.clearRecords();
  await page.locator('#btn-pump').click();
  await page.locator('#btn-pump').click();
  await bridge.waitForForces(2);
  assert.deepEqual(
    bridge.forces.map((force) => [force.name, force.value]),
    [
      ['Pump', 0],
      ['Pump', 1],
    ],
  );
});

test('a JSON text frame hands each value as parsed; text that is not JSON is ignored', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, { widgets: [widget('text', { variableName: 'Level' })] });
  await recordValues(page, ['Level', 'Mode']);
  bridge.sendText('{"Level": oops');
  bridge.sendJson({ Level: 21.5, Mode: 'auto', Unbound: 3 });
  await waitInPage(page, () => window.deliveredValues.length === 2);
  await sendAndSettle(page, bridge, []);
  assert.deepEqual(await deliveredValues(page), [
    ['Level', 21.5],
    ['Mode', 'auto'],
  ]);
  assert.equal(await textOf(page, '.widget-value'), '21.5');
});

test('a text frame beyond 1 MiB is dropped unread: the values stay as they were and the next frame is shown', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, { widgets: [widget('text', { variableName: 'Level' })] });
  await recordValues(page, ['Level']);
  // Blanks fill the frame to its length, so one at the bound costs nothing
  // to show; the big one carries the long text a faulty bridge sent.
  const paddedFrame = (length) => {
    const json = '{"Level":7}';
    return json.slice(0, -1) + ' '.repeat(length - json.length) + '}';
  };
  const cases = [
    { name: 'exactly 1 MiB', text: paddedFrame(1048576), delivered: [['Level', 7]] },
    { name: 'one character more', text: paddedFrame(1048577), delivered: [] },
    { name: 'a text value of 2 MiB', text: `{"Level":"${'x'.repeat(2 * 1048576)}"}`, delivered: [] },
  ];
  for (const c of cases) {
    bridge.sendJson({ Level: 5 });
    await sendAndSettle(page, bridge, []);
    await page.evaluate(() => {
      window.deliveredValues = [];
    });
    bridge.sendText(c.text);
    await sendAndSettle(page, bridge, []);
    assert.deepEqual(await deliveredValues(page), c.delivered, c.name);
    assert.equal(await textOf(page, '.widget-value'), c.delivered.length ? '7.0' : '5.0', `${c.name}: the value shown`);
    bridge.sendJson({ Level: 6 });
    await sendAndSettle(page, bridge, []);
    assert.equal(await textOf(page, '.widget-value'), '6.0', `${c.name}: the next frame is shown`);
  }
});

test('a callback that throws costs only itself, in a binary frame and in a JSON frame', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, {
    expectedPageErrors: ['broken callback', 'broken callback'],
  });
  await page.evaluate(() => {
    bindings.b = [
      () => {
        throw new Error('broken callback');
      },
    ];
  });
  await recordValues(page, ['a', 'b', 'c']);
  const sends = [
    { name: 'binary', send: () => bridge.sendUpdate([record('a', 3, 1), record('b', 3, 2), record('c', 3, 3)]) },
    { name: 'JSON', send: () => bridge.sendJson({ a: 1, b: 2, c: 3 }) },
  ];
  for (const { name, send } of sends) {
    await page.evaluate(() => {
      window.deliveredValues = [];
    });
    send();
    await sendAndSettle(page, bridge, []);
    assert.deepEqual(
      await deliveredValues(page),
      [
        ['a', 1],
        ['b', 2],
        ['c', 3],
      ],
      name,
    );
  }
});
