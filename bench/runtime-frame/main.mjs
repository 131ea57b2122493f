// One VAR_UPDATE frame of 1000 records handed to a runtime page of 2000
// bound widgets, against a hand-written minimal updater (decode, then one
// textContent write per record to an element found beforehand) timed in
// the same page and the same run. Prints both medians and their ratio.
//
//   node bench/runtime-frame/main.mjs [--build-dir DIR] [--rounds N]

import { parseArgs } from 'node:util';
import path from 'node:path';
import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string' },
    rounds: { type: 'string', default: '60' },
  },
});
if (options['build-dir']) process.env.HMI_BUILD_DIR = path.resolve(options['build-dir']);
const { exportPage, launchBrowser } = await import('../../tests/runtime-page/harness.mjs');

const VARIABLE_COUNT = 1000;
const SCREEN_COUNT = 8;
const WIDGETS_PER_SCREEN = 250;
const ROUNDS = Number(options.rounds);
const WARM_UP_ROUNDS = 10;

// Each variable is bound by two widgets; the mix leans on value texts and
// gauges, as operator screens do, with some lamps, sliders and charts.
const WIDGET_MIX = ['text', 'gauge', 'text', 'indicator', 'gauge', 'text', 'slider', 'indicator', 'text', 'chart'];

const variableName = (index) => `Line${Math.floor(index / 100)}.Station${index % 100}.Value`;

function benchmarkRequest(plcHost) {
  const screens = [];
  for (let screen = 0; screen < SCREEN_COUNT; screen += 1) {
    const widgets = [];
    for (let slot = 0; slot < WIDGETS_PER_SCREEN; slot += 1) {
      const number = screen * WIDGETS_PER_SCREEN + slot;
      widgets.push({
        id: `w${number}`,
        type: WIDGET_MIX[number % WIDGET_MIX.length],
        label: `Widget ${number}`,
        x: (slot % 25) * 40,
        y: Math.floor(slot / 25) * 55,
        width: 38,
        height: 50,
        variableName: variableName(number % VARIABLE_COUNT),
        min: 0,
        max: 1000,
      });
    }
    screens.push({ id: `s${screen}`, name: `Screen ${screen}`, widgets });
  }
  return { screens, plcIp: plcHost };
}

// Frame r: every variable gets a new REAL value, so every widget changes.
function frameOfRound(round) {
  const records = [];
  for (let index = 0; index < VARIABLE_COUNT; index += 1) {
    records.push({ name: variableName(index), type: 'REAL', value: (index * 7 + round * 13) % 1000 + 0.25, timestamp: round });
  }
  return [...encodeVarUpdate(records)];
}

// Runs in the page: the minimal updater's table of one value element per
// name, found once (the innermost element a widget shows its value in, so
// the widgets keep their structure), and the timing of one frame by either
// path. The page's own path is its socket message handler.
function installTimers() {
  const targets = new Map();
  for (const widget of document.querySelectorAll('[data-bind]')) {
    const name = widget.getAttribute('data-bind');
    const target = widget.querySelector('.widget-value, [id^="gauge-val-"], .indicator-light, polyline');
    if (!targets.has(name) && target) targets.set(name, target);
  }
  function minimalUpdate(buffer) {
    const view = new DataView(buffer);
    const count = view.getUint16(1, true);
    let position = 3;
    for (let index = 0; index < count; index += 1) {
      const nameLength = view.getUint16(position, true);
      const name = String.fromCharCode.apply(null, new Uint8Array(buffer, position + 2, nameLength));
      position += 2 + nameLength;
      const value = view.getFloat32(position + 1, true);
      position += 9;
      const target = targets.get(name);
      if (target) target.textContent = value;
    }
  }
  window.timeFrame = (bytes, which) => {
    const buffer = new Uint8Array(bytes).buffer;
    const start = performance.now();
    if (which === 'page') ws.onmessage({ data: buffer });
    else minimalUpdate(buffer);
    const scripted = performance.now();
    // The style and layout pass that the writes cause belongs to showing them.
    void document.body.offsetHeight;
    return { script: scripted - start, total: performance.now() - start };
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const bridge = await startPlcBridge();
const browser = await launchBrowser();
try {
  const page = await (await browser.newContext()).newPage();
  await page.setContent(await exportPage(benchmarkRequest(bridge.host)));
  await bridge.waitForConnections(1);
  const bound = await page.evaluate(() => document.querySelectorAll('[data-bind]').length);
  await page.evaluate(installTimers);

  const times = { page: [], minimal: [] };
  const scriptTimes = { page: [], minimal: [] };
  for (let round = 0; round < WARM_UP_ROUNDS + ROUNDS; round += 1) {
    const frame = frameOfRound(round);
    const order = round % 2 === 0 ? ['page', 'minimal'] : ['minimal', 'page'];
    for (const which of order) {
      const elapsed = await page.evaluate(([bytes, name]) => window.timeFrame(bytes, name), [frame, which]);
      if (round < WARM_UP_ROUNDS) continue;
      times[which].push(elapsed.total);
      scriptTimes[which].push(elapsed.script);
    }
  }
  const report = (label, measured) => {
    const pageMedian = median(measured.page);
    const minimalMedian = median(measured.minimal);
    console.log(`  ${label}: runtime page ${pageMedian.toFixed(1)} ms, minimal updater ${minimalMedian.toFixed(1)} ms,` +
      ` ratio ${(pageMedian / minimalMedian).toFixed(2)}x`);
  };
  console.log(`runtime-frame: ${VARIABLE_COUNT} records to ${bound} bound widgets, medians of ${ROUNDS} rounds (goal: ratio <= 1.5x)`);
  report('frame handled and laid out', times);
  report('script alone              ', scriptTimes);
} finally {
  await browser.close();
  await bridge.close();
}
