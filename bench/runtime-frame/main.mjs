// One VAR_UPDATE frame of 1000 records handed to a runtime page of 2000
// bound widgets, against an updater written by hand for this page that
// leaves the same DOM: the same value texts, slider handles, gauge styles,
// lamp styles and chart points. Each runs in its own copy of the page, so neither finds the
// other's writes already in place; after every round both copies must hold
// the same markup. Prints both medians and their ratio.
//
//   node bench/runtime-frame/main.mjs [--build-dir DIR] [--rounds N]

import assert from 'node:assert/strict';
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
const GOAL = 1.3;

// Each variable is bound by two widgets; the mix leans on value texts and
// gauges, as operator screens do, with some lamps, sliders and charts.
const WIDGET_MIX = ['text', 'gauge', 'text', 'indicator', 'gauge', 'text', 'slider', 'indicator', 'text', 'chart'];

const variableName = (index) => `Line${Math.floor(index / 100)}.Station${index % 100}.Value`;

function benchmarkWidgets() {
  const widgets = [];
  for (let number = 0; number < SCREEN_COUNT * WIDGETS_PER_SCREEN; number += 1) {
    const slot = number % WIDGETS_PER_SCREEN;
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
  return widgets;
}

function benchmarkRequest(plcHost, widgets) {
  const screens = [];
  for (let screen = 0; screen < SCREEN_COUNT; screen += 1) {
    const start = screen * WIDGETS_PER_SCREEN;
    screens.push({ id: `s${screen}`, name: `Screen ${screen}`, widgets: widgets.slice(start, start + WIDGETS_PER_SCREEN) });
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

// Runs in the page. The updater a developer would write for exactly this
// page, from the widget list: per name, in page order, the elements to
// write and how, all found before timing starts. Every widget's own
// elements are written, as the page does: each value text, each slider's
// handle when it is elsewhere; a lamp's styles and an arc's colour only
// when they change; each chart takes the value into the name's shared
// history and redraws.
function installBaseline(widgets) {
  const ARC_LENGTH = 251.32741228718345;
  const updates = new Map();
  const history = new Map();
  const boundWidgets = document.querySelectorAll('[data-bind]');
  widgets.forEach((widget, position) => {
    const name = widget.variableName;
    if (!updates.has(name)) updates.set(name, []);
    const steps = updates.get(name);
    const element = boundWidgets[position];
    if (widget.type === 'text') {
      const target = element.querySelector('.widget-value');
      steps.push((v) => { target.textContent = v.toFixed(1); });
    } else if (widget.type === 'slider') {
      const target = element.querySelector('.widget-value');
      const input = element.querySelector('input');
      steps.push((v) => {
        target.textContent = v.toFixed(1);
        if (input.valueAsNumber !== v) input.value = v;
      });
    } else if (widget.type === 'gauge') {
      const valueText = document.getElementById(`gauge-val-${widget.id}`);
      const fill = document.getElementById(`gauge-fill-${widget.id}`);
      const range = widget.max - widget.min || 1;
      let shownStroke;
      steps.push((v) => {
        valueText.textContent = v.toFixed(1);
        const pct = Math.min(Math.max((v - widget.min) / range, 0), 1);
        fill.style.strokeDashoffset = ARC_LENGTH * (1 - pct);
        const stroke = pct < 0.8 ? '#22c55e' : pct < 0.95 ? '#eab308' : '#ef4444';
        if (stroke === shownStroke) return;
        shownStroke = stroke;
        fill.style.stroke = stroke;
      });
    } else if (widget.type === 'indicator') {
      const lamp = document.getElementById(`ind-${widget.id}`);
      let shownOn;
      steps.push((v) => {
        const on = v === 1;
        if (on === shownOn) return;
        shownOn = on;
        lamp.style.background = on ? '#22c55e' : '#333';
        lamp.style.boxShadow = on ? '0 0 12px 4px #22c55e80' : 'none';
      });
    } else if (widget.type === 'chart') {
      if (!history.has(name)) history.set(name, []);
      const data = history.get(name);
      const line = document.getElementById(`chart-line-${widget.id}`);
      steps.push((v) => {
        data.push(v);
        if (data.length > 50) data.shift();
        if (data.length < 2) return;
        let low = data[0];
        let high = data[0];
        for (const value of data) {
          if (value < low) low = value;
          if (value > high) high = value;
        }
        const span = high - low || 1;
        const last = data.length - 1;
        let points = '';
        for (let i = 0; i <= last; i += 1) {
          if (i > 0) points += ' ';
          points += (i / last * 200).toFixed(1) + ',' + (80 - ((data[i] - low) / span) * 76 - 2).toFixed(1);
        }
        line.setAttribute('points', points);
      });
    }
  });
  const updateRate = document.getElementById('updateRate');
  let lastMessage = Date.now();
  window.baselineUpdate = (buffer) => {
    const now = Date.now();
    updateRate.textContent = (now - lastMessage) + ' ms';
    lastMessage = now;
    const view = new DataView(buffer);
    const count = view.getUint16(1, true);
    let position = 3;
    for (let index = 0; index < count; index += 1) {
      const nameLength = view.getUint16(position, true);
      const name = String.fromCharCode.apply(null, new Uint8Array(buffer, position + 2, nameLength));
      position += 2 + nameLength;
      const type = view.getUint8(position);
      const value = type === 4 ? view.getFloat32(position + 1, true) : view.getInt32(position + 1, true);
      position += 9;
      const steps = updates.get(name);
      if (steps) for (const step of steps) step(value);
    }
  };
}

// Runs in the page: one frame by either path, timed with and without the
// style and layout pass that its writes cause (which belongs to showing
// them). The page's own path is its socket message handler.
function installTimer() {
  window.timeFrame = (bytes, which) => {
    const buffer = new Uint8Array(bytes).buffer;
    const start = performance.now();
    if (which === 'page') ws.onmessage({ data: buffer });
    else window.baselineUpdate(buffer);
    const scripted = performance.now();
    void document.body.offsetHeight;
    return { script: scripted - start, total: performance.now() - start };
  };
}

// Everything the frame can change: the screens' markup, the slider
// handles (a property, not in the markup) and the form of the update-rate
// text (its figure is a time and differs by nature).
function pageState() {
  const screens = [...document.querySelectorAll('.screen')].map((screen) => screen.outerHTML).join('\n');
  const handles = [...document.querySelectorAll('.widget.slider input')].map((input) => input.value).join(' ');
  return { screens, handles, updateRate: /^\d+ ms$/.test(document.getElementById('updateRate').textContent) };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const bridge = await startPlcBridge();
const browser = await launchBrowser();
try {
  const widgets = benchmarkWidgets();
  const html = await exportPage(benchmarkRequest(bridge.host, widgets));
  const pages = {};
  for (const which of ['page', 'baseline']) {
    pages[which] = await (await browser.newContext()).newPage();
    await pages[which].setContent(html);
    await pages[which].evaluate(installTimer);
  }
  await pages.baseline.evaluate(installBaseline, widgets);
  await bridge.waitForConnections(2);
  const bound = await pages.page.evaluate(() => document.querySelectorAll('[data-bind]').length);

  const times = { page: [], baseline: [] };
  const scriptTimes = { page: [], baseline: [] };
  for (let round = 0; round < WARM_UP_ROUNDS + ROUNDS; round += 1) {
    const frame = frameOfRound(round);
    const order = round % 2 === 0 ? ['page', 'baseline'] : ['baseline', 'page'];
    for (const which of order) {
      const elapsed = await pages[which].evaluate(([bytes, name]) => window.timeFrame(bytes, name), [frame, which]);
      if (round < WARM_UP_ROUNDS) continue;
      times[which].push(elapsed.total);
      scriptTimes[which].push(elapsed.script);
    }
    const [pageShows, baselineShows] = await Promise.all([pages.page.evaluate(pageState), pages.baseline.evaluate(pageState)]);
    assert.ok(pageShows.updateRate && baselineShows.updateRate, `round ${round}: the update-rate text is not "N ms"`);
    assert.ok(pageShows.screens === baselineShows.screens, `round ${round}: the page and the hand-written updater left different markup`);
    assert.ok(pageShows.handles === baselineShows.handles, `round ${round}: the page and the hand-written updater left the sliders in different places`);
  }
  const report = (label, measured) => {
    const pageMedian = median(measured.page);
    const baselineMedian = median(measured.baseline);
    console.log(`  ${label}: runtime page ${pageMedian.toFixed(1)} ms, hand-written updater ${baselineMedian.toFixed(1)} ms,` +
      ` ratio ${(pageMedian / baselineMedian).toFixed(2)}x`);
  };
  console.log(`runtime-frame: ${VARIABLE_COUNT} records to ${bound} bound widgets, same markup checked every round,` +
    ` medians of ${ROUNDS} rounds (goal: ratio <= ${GOAL}x)`);
  report('frame handled and laid out', times);
  report('script alone              ', scriptTimes);
} finally {
  await browser.close();
  await bridge.close();
}
