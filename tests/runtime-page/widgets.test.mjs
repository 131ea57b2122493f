// The widgets' live behaviour in the page as values arrive from the bridge:
// gauge arc and colours, chart points, indicator lamp, value texts.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';
import { connectedPage, launchBrowser, recordValues, sendAndSettle, textOf, waitInPage, widget } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const ARC_LENGTH = 251.32741228718345;
const GREEN = 'rgb(34, 197, 94)';
const YELLOW = 'rgb(234, 179, 8)';
const RED = 'rgb(239, 68, 68)';

// Opens a page of the widgets, ready for values: `send(records)` delivers
// one VAR_UPDATE, `sendJson(object)` and `sendText(text)` one text frame,
// each waited for.
async function livePage(t, widgets) {
  const { bridge, page } = await connectedPage(t, browser, { widgets });
  await recordValues(page, []);
  const sendText = async (text) => {
    bridge.sendText(text);
    await sendAndSettle(page, bridge, []);
  };
  return {
    page,
    send: (records) => sendAndSettle(page, bridge, encodeVarUpdate(records)),
    sendJson: (value) => sendText(JSON.stringify(value)),
    sendText,
  };
}

function assertArcShows(gauge, fraction, message) {
  assert.ok(
    Math.abs(parseFloat(gauge.offset) - ARC_LENGTH * (1 - fraction)) < 0.01,
    `${message}: offset ${gauge.offset}`,
  );
}

function gaugeOf(page, id) {
  return page.evaluate((gaugeId) => {
    const fill = document.getElementById(`gauge-fill-${gaugeId}`);
    return {
      text: document.getElementById(`gauge-val-${gaugeId}`).textContent,
      stroke: fill.style.stroke,
      offset: fill.style.strokeDashoffset === '' ? fill.getAttribute('stroke-dashoffset') : fill.style.strokeDashoffset,
    };
  }, id);
}

test('a gauge fills its arc by the value and colours it by thresholds', async (t) => {
  const { page, send, sendJson } = await livePage(t, [
    widget('gauge', { id: 'g', variableName: 'Level', min: 0, max: 100, color: '#3b82f6' }),
    widget('gauge', { id: 'flat', variableName: 'Flat', min: 50, max: 50 }),
  ]);
  assert.deepEqual(await gaugeOf(page, 'g'), { text: '--', stroke: '', offset: String(ARC_LENGTH) });
  const cases = [
    { value: 79.9, text: '79.9', stroke: GREEN, shown: 0.799 },
    { value: 80, text: '80.0', stroke: YELLOW, shown: 0.8 },
    { value: 94.9, text: '94.9', stroke: YELLOW, shown: 0.949 },
    { value: 95, text: '95.0', stroke: RED, shown: 0.95 },
    { value: 150, text: '150.0', stroke: RED, shown: 1 },
    { value: -10, text: '-10.0', stroke: GREEN, shown: 0 },
  ];
  for (const { value, text, stroke, shown } of cases) {
    await send([{ name: 'Level', type: 'REAL', value }]);
    const gauge = await gaugeOf(page, 'g');
    assert.deepEqual([gauge.text, gauge.stroke], [text, stroke], `value ${value}`);
    assertArcShows(gauge, shown, `value ${value}`);
  }

  const others = [
    { deliver: () => sendJson({ Level: true }), text: 'true', stroke: GREEN },
    { deliver: () => send([{ name: 'Level', type: 'REAL', valueBytes: '00 00 c0 7f' }]), text: 'NaN', stroke: RED },
    { deliver: () => sendJson({ Level: null }), text: '', stroke: RED },
  ];
  for (const { deliver, text, stroke } of others) {
    await deliver();
    const gauge = await gaugeOf(page, 'g');
    assert.deepEqual([gauge.text, gauge.stroke], [text, stroke], text);
    assertArcShows(gauge, 0, `${text} keeps the arc`);
  }

  for (const [value, shown] of [
    [50, 0],
    [51, 1],
    [49, 0],
  ]) {
    await send([{ name: 'Flat', type: 'DINT', value }]);
    assertArcShows(await gaugeOf(page, 'flat'), shown, `min = max, ${value}`);
  }
});

test('a chart draws the last 50 numbers across its box; charts of one name share one history', async (t) => {
  const { page, send, sendJson } = await livePage(t, [
    widget('chart', { id: 'solo', variableName: 'Flow' }),
    widget('chart', { id: 'left', variableName: 'Shared' }),
    widget('chart', { id: 'right', variableName: 'Shared' }),
  ]);
  const pointsOf = (id) => page.locator(`#chart-line-${id}`).getAttribute('points');

  await send([{ name: 'Flow', type: 'DINT', value: 10 }]);
  assert.equal(await pointsOf('solo'), '');
  await sendJson({ Flow: 'high' });
  await send([{ name: 'Flow', type: 'BOOL', value: 1 }]);
  await send([{ name: 'Flow', type: 'DINT', value: 20 }]);
  assert.equal(await pointsOf('solo'), '0.0,78.0 200.0,2.0');

  await send([{ name: 'Flow', type: 'DINT', value: 20 }]);
  assert.equal(await pointsOf('solo'), '0.0,78.0 100.0,2.0 200.0,2.0');

  const values = [100, ...Array.from({ length: 50 }, (_, index) => index + 1)];
  await send(values.map((value) => ({ name: 'Flow', type: 'DINT', value })));
  const points = (await pointsOf('solo')).split(' ');
  assert.equal(points.length, 50);
  assert.deepEqual([points[0], points[49]], ['0.0,78.0', '200.0,2.0']);
  assert.equal(await page.evaluate(() => chartData.Flow.length), 50);

  await send([{ name: 'Shared', type: 'DINT', value: 10 }]);
  await send([{ name: 'Shared', type: 'DINT', value: 20 }]);
  // Each chart enters every value, and both draw the newest history.
  assert.deepEqual(await page.evaluate(() => chartData.Shared), [10, 10, 20, 20]);
  assert.equal(await pointsOf('left'), '0.0,78.0 66.7,78.0 133.3,2.0 200.0,2.0');
  assert.equal(await pointsOf('right'), '0.0,78.0 66.7,78.0 133.3,2.0 200.0,2.0');
  await send([
    { name: 'Shared', type: 'DINT', value: 20 },
    { name: 'Shared', type: 'DINT', value: 20 },
  ]);
  assert.equal((await pointsOf('left')).split(' ')[0], '0.0,78.0');
});

test('a chart takes only finite numbers; the text and the gauge still show the odd one', async (t) => {
  const cases = [
    { name: 'NaN', send: (live) => live.send([{ name: 'Flow', type: 'REAL', value: NaN }]), shown: 'NaN' },
    { name: 'Infinity', send: (live) => live.sendText('{"Flow":1e309}'), shown: 'Infinity' },
    {
      name: '-Infinity',
      send: (live) => live.send([{ name: 'Flow', type: 'REAL', value: -Infinity }]),
      shown: '-Infinity',
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const live = await livePage(t, [
        widget('chart', { id: 'trend', variableName: 'Flow' }),
        widget('text', { variableName: 'Flow' }),
        widget('gauge', { id: 'meter', variableName: 'Flow' }),
      ]);
      await live.send([{ name: 'Flow', type: 'DINT', value: 10 }]);
      await c.send(live);
      assert.deepEqual(
        [await textOf(live.page, '.widget-value'), (await gaugeOf(live.page, 'meter')).text],
        [c.shown, c.shown],
      );
      await live.send([{ name: 'Flow', type: 'DINT', value: 20 }]);
      assert.equal(await live.page.locator('#chart-line-trend').getAttribute('points'), '0.0,78.0 200.0,2.0');
      assert.deepEqual(await live.page.evaluate(() => chartData.Flow), [10, 20]);
    });
  }
});

test('an indicator lights for true, 1, "1" and "true" only', async (t) => {
  const { page, send, sendJson } = await livePage(t, [
    widget('indicator', { id: 'lamp', variableName: 'Pump', color: '#3b82f6' }),
    widget('indicator', { id: 'short', variableName: 'Short', color: '#f00' }),
  ]);
  const lampOf = (id) =>
    page.evaluate((lampId) => {
      const lamp = document.getElementById(`ind-${lampId}`);
      return [lamp.style.background, lamp.style.boxShadow];
    }, id);
  const ON = ['rgb(59, 130, 246)', 'rgba(59, 130, 246, 0.5) 0px 0px 12px 4px'];
  const OFF = ['rgb(51, 51, 51)', 'none'];
  const cases = [
    { frame: { type: 'BOOL', value: 1 }, lit: true },
    { frame: { type: 'BOOL', value: 0 }, lit: false },
    { frame: { type: 'DINT', value: 1 }, lit: true },
    { frame: { type: 'DINT', value: 2 }, lit: false },
    { frame: { type: 'REAL', value: 1.0 }, lit: true },
    { frame: { type: 'DINT', value: -1 }, lit: false },
    { frame: { type: 'DINT', value: 0 }, lit: false },
    { json: '1', lit: true },
    { json: 'TRUE', lit: false },
    { json: 'true', lit: true },
    { json: 'yes', lit: false },
    { json: true, lit: true },
    { json: false, lit: false },
  ];
  for (const { frame, json, lit } of cases) {
    if (frame) await send([{ name: 'Pump', ...frame }]);
    else await sendJson({ Pump: json });
    assert.deepEqual(await lampOf('lamp'), lit ? ON : OFF, JSON.stringify(frame ?? json));
  }
  await send([{ name: 'Short', type: 'BOOL', value: 1 }]);
  assert.deepEqual(await lampOf('short'), ['rgb(255, 0, 0)', 'none']);
});

test('value texts: one fractional digit for numbers, the text form of anything else, in every widget of the name', async (t) => {
  const { page, send, sendJson } = await livePage(t, [
    widget('text', { id: 'first', variableName: 'Temp' }),
    widget('text', { id: 'second', variableName: 'Temp' }),
    widget('slider', { variableName: 'Setpoint' }),
    widget('text', { label: 'Plain label' }),
    widget('gauge', { id: 'idle' }),
  ]);
  const texts = () => page.locator('.widget-value').allTextContents();
  assert.deepEqual(await texts(), ['--', '--', '--', 'Plain label']);
  const cases = [
    {
      send: () =>
        send([
          { name: 'Temp', type: 'DINT', value: 42 },
          { name: 'Setpoint', type: 'DINT', value: 7 },
        ]),
      shown: ['42.0', '7.0'],
    },
    { send: () => send([{ name: 'Temp', type: 'REAL', value: 3.14159 }]), shown: ['3.1', '7.0'] },
    {
      send: () =>
        send([
          { name: 'Temp', type: 'BOOL', value: 1 },
          { name: 'Setpoint', type: 'BOOL', value: 0 },
        ]),
      shown: ['true', 'false'],
    },
    { send: () => sendJson({ Temp: null, Setpoint: null }), shown: ['null', ''] },
    { send: () => sendJson({ Temp: 'auto', Setpoint: 'manual' }), shown: ['auto', 'manual'] },
  ];
  for (const { send: deliver, shown } of cases) {
    await deliver();
    const [first, second, slider, plain] = await texts();
    assert.deepEqual([first, slider], shown);
    assert.deepEqual([second, plain], [first, 'Plain label']);
  }
  assert.equal(await textOf(page, '#gauge-val-idle'), '--');
});

// A value text is changed inside its one text node: a new node would have
// the browser style it and build its box anew on every draw. A value whose
// text is already shown is not written at all.
test('value texts change in place, and a value showing the text already there is not written', async (t) => {
  const { page, send } = await livePage(t, [
    widget('text', { variableName: 'Temp' }),
    widget('gauge', { id: 'dial', variableName: 'Temp' }),
    widget('slider', { variableName: 'Temp' }),
  ]);
  await send([{ name: 'Temp', type: 'REAL', value: 1 }]);
  await page.evaluate(() => {
    const elements = [...document.querySelectorAll('.widget-value, #gauge-val-dial')];
    const nodes = elements.map((element) => element.firstChild);
    const writes = [];
    const observer = new MutationObserver((records) => writes.push(...records.map((record) => record.type)));
    for (const element of elements) observer.observe(element, { childList: true, characterData: true, subtree: true });
    window.valueWrites = () => {
      writes.push(...observer.takeRecords().map((record) => record.type));
      const seen = {
        texts: elements.map((element) => element.textContent),
        sameNodes: elements.every((element, i) => element.firstChild === nodes[i] && element.childNodes.length === 1),
        writes: [...writes],
      };
      writes.length = 0;
      return seen;
    };
  });
  const cases = [
    {
      name: 'a new value',
      value: 2,
      texts: ['2.0', '2.0', '2.0'],
      writes: ['characterData', 'characterData', 'characterData'],
    },
    { name: 'the same value again', value: 2, texts: ['2.0', '2.0', '2.0'], writes: [] },
    { name: 'another value of the same text', value: 2.03125, texts: ['2.0', '2.0', '2.0'], writes: [] },
    {
      name: 'a value of a longer text',
      value: 1234.5,
      texts: ['1234.5', '1234.5', '1234.5'],
      writes: ['characterData', 'characterData', 'characterData'],
    },
  ];
  for (const { name, value, texts, writes } of cases) {
    await send([{ name: 'Temp', type: 'REAL', value }]);
    assert.deepEqual(await page.evaluate(() => window.valueWrites()), { texts, sameNodes: true, writes }, name);
  }
});

test('variables named like members of every object bind like any other name', async (t) => {
  const { page, send } = await livePage(t, [
    widget('text', { id: 'ctor', variableName: 'constructor' }),
    widget('chart', { id: 'trend', variableName: 'toString' }),
    widget('indicator', { id: 'own', variableName: 'hasOwnProperty', color: '#3b82f6' }),
  ]);
  assert.equal(await textOf(page, '#varCount'), '3 variables bound');
  await send([
    { name: 'constructor', type: 'DINT', value: 5 },
    { name: 'toString', type: 'DINT', value: 10 },
    { name: 'toString', type: 'DINT', value: 20 },
    { name: 'hasOwnProperty', type: 'BOOL', value: 1 },
  ]);
  assert.equal(await textOf(page, '.widget-value'), '5.0');
  assert.equal(await page.locator('#chart-line-trend').getAttribute('points'), '0.0,78.0 200.0,2.0');
  assert.equal(await page.evaluate(() => document.getElementById('ind-own').style.background), 'rgb(59, 130, 246)');
});

// What every widget bound to the name shows, in page order: its value text,
// a slider's handle position, a lamp's colour, whether a chart draws.
function shownFor(page, name) {
  return page.evaluate(
    (variable) =>
      [...document.querySelectorAll(`[data-bind="${variable}"]`)].map((bound) => {
        const kind = bound.classList[1];
        if (kind === 'chart') return [kind, bound.querySelector('polyline').getAttribute('points') !== ''];
        if (kind === 'indicator') return [kind, bound.querySelector('.indicator-light').style.background];
        if (kind === 'gauge') return [kind, bound.querySelector('text').textContent];
        if (kind === 'slider')
          return [kind, bound.querySelector('.widget-value').textContent, bound.querySelector('input').value];
        return [kind, bound.querySelector('.widget-value').textContent];
      }),
    name,
  );
}

test('every widget bound to one variable shows its value, on every screen as it is shown, also with element ids that clash', async (t) => {
  // The second screen is a copy of the first, element ids included.
  const widgetsOfScreen = () => [
    widget('text', { variableName: 'Level' }),
    widget('slider', { variableName: 'Level', min: 0, max: 100 }),
    widget('text', { variableName: 'Level' }),
    widget('gauge', { id: 'g', variableName: 'Level', min: 0, max: 100 }),
    widget('indicator', { id: 'lamp', variableName: 'Level', color: '#3b82f6' }),
    widget('chart', { id: 'trend', variableName: 'Level' }),
  ];
  const request = (bridge) => ({
    screens: [
      { id: 'a', name: 'A', widgets: widgetsOfScreen() },
      { id: 'b', name: 'B', widgets: widgetsOfScreen() },
    ],
    plcIp: bridge.host,
  });
  const { bridge, page } = await connectedPage(t, browser, { request });
  await recordValues(page, []);
  const send = (records) => sendAndSettle(page, bridge, encodeVarUpdate(records));
  const screen = (text, handle, lamp, drawn) => [
    ['text', text],
    ['slider', text, handle],
    ['text', text],
    ['gauge', text],
    ['indicator', lamp],
    ['chart', drawn],
  ];
  // The two charts share one history, so the second draws from the first
  // value on, which the first chart has already put in.
  const cases = [
    {
      value: 1,
      shown: [...screen('1.0', '1', 'rgb(59, 130, 246)', false), ...screen('1.0', '1', 'rgb(59, 130, 246)', true)],
    },
    {
      value: 73,
      shown: [...screen('73.0', '73', 'rgb(51, 51, 51)', true), ...screen('73.0', '73', 'rgb(51, 51, 51)', true)],
    },
  ];
  // A screen that is not shown is drawn when it is shown.
  const shownScreen = async (screen) => (await shownFor(page, 'Level')).slice(screen * 6, screen * 6 + 6);
  for (const [step, { value, shown }] of cases.entries()) {
    await send([{ name: 'Level', type: 'DINT', value }]);
    const first = step % 2;
    assert.deepEqual(
      await shownScreen(first),
      shown.slice(first * 6, first * 6 + 6),
      `value ${value}, screen ${first} shown`,
    );
    await page.evaluate((screen) => switchScreen(screen), 1 - first);
    assert.deepEqual(await shownFor(page, 'Level'), shown, `value ${value}, screen ${1 - first} shown next`);
  }
});

test("a slider's handle follows its variable while nobody holds it, so a key press moves on from the PLC's value", async (t) => {
  const { bridge, page } = await connectedPage(t, browser, {
    widgets: [widget('slider', { id: 'set', variableName: 'Setpoint', dataType: 'REAL', min: 0, max: 100 })],
  });
  await recordValues(page, []);
  const send = (value) => sendAndSettle(page, bridge, encodeVarUpdate([{ name: 'Setpoint', type: 'REAL', value }]));
  const slider = page.locator('.widget.slider input');
  const handle = () => slider.evaluate((input) => input.valueAsNumber);

  await send(73);
  assert.equal(await handle(), 73);
  bridge.clearRecords();
  await slider.focus();
  await page.keyboard.press('ArrowRight');
  await bridge.waitForForces(1);
  const [first] = bridge.forces;
  assert.ok(first.value > 73 && first.value < 80, `the first key press writes ${first.value}, just above 73`);

  // Held by the pointer, the handle stays where the operator put it.
  const box = await slider.boundingBox();
  await page.mouse.move(box.x + box.width * 0.25, box.y + box.height / 2);
  await page.mouse.down();
  const held = await handle();
  await send(60);
  assert.equal(await handle(), held);
  await page.mouse.up();
  await send(40);
  assert.equal(await handle(), 40);
  await waitInPage(page, () => document.querySelector('.widget.slider .widget-value').textContent === '40.0');
});
