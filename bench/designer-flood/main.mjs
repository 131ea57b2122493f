// Input to paint in the designer page while the PLC bridge simulator floods
// it: 1000 REAL variables, every one changing ten times a second, a project
// of 5 screens of 200 widgets each bound to its own variable. A widget is
// dragged and a label typed into, paced as a hand does, with the PLC &
// Tags section (the variables list) open, and with the Languages section
// open; the baseline is the same edits with both collapsed, in alternating
// rounds of the same run. Each input's time runs from the event's time
// stamp to the end of the next frame after it was handled. Prints medians
// and maxima, and the ratios against the goal.
//
//   node bench/designer-flood/main.mjs [--rounds 6]

import { parseArgs } from 'node:util';
import { join } from 'node:path';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';
import { launchChromium } from '../../tests/designer-ui/harness/browser.mjs';
import { FakeShell, REPO_ROOT } from '../../tests/designer-ui/harness/fakeShell.mjs';
import { connectDesigner } from '../../tests/designer-ui/harness/plcBridge.mjs';
import { serveDirectory } from '../../tests/designer-ui/harness/staticServer.mjs';

const { values: options } = parseArgs({ options: { rounds: { type: 'string', default: '6' } } });
const ROUNDS = Number(options.rounds);
const WARM_UP_ROUNDS = 1;

const VARIABLE_COUNT = 1000;
const SCREEN_COUNT = 5;
const WIDGETS_PER_SCREEN = 200;
const FLOOD_INTERVAL_MS = 100;
const GOAL_RATIO = 1.3;
const GOAL_MAX_MS = 50;

// A hand moves the mouse at the display's rate and types a key every 80 ms or so.
const MOVE_INTERVAL_MS = 16;
const KEY_INTERVAL_MS = 80;
const MOVES_PER_DRAG = 40;
const KEYS_PER_ROUND = 16;

const WIDGET_MIX = ['text', 'gauge', 'indicator', 'slider', 'text', 'gauge', 'button', 'chart'];
const variableName = (index) => `Line${Math.floor(index / 100)}.Station${index % 100}.Value`;

function benchmarkProject(plcHost) {
  const screens = [];
  for (let screen = 0; screen < SCREEN_COUNT; screen++) {
    const widgets = [];
    for (let slot = 0; slot < WIDGETS_PER_SCREEN; slot++) {
      const number = screen * WIDGETS_PER_SCREEN + slot;
      widgets.push({
        id: `w${number}`,
        type: WIDGET_MIX[number % WIDGET_MIX.length],
        x: (slot % 20) * 50,
        y: 60 + Math.floor(slot / 20) * 52,
        width: 48,
        height: 50,
        label: `Widget ${number}`,
        variableName: variableName(number % VARIABLE_COUNT),
        min: 0,
        max: 1000,
        color: '#22c55e',
        fontSize: 12,
      });
    }
    screens.push({ id: `s${screen}`, name: `Screen ${screen}`, backgroundColor: '#1e1e2e', widgets });
  }
  return { screens, plcIp: plcHost, translations: { de: {}, fr: {} }, defaultLanguage: 'de' };
}

function tableOfRound(round) {
  return Array.from({ length: VARIABLE_COUNT }, (_, index) => ({
    name: variableName(index),
    type: 'REAL',
    value: ((index * 7 + round * 13) % 1000) + 0.25,
  }));
}

// In the page: each mouse move and key press is timed from its time stamp to
// a message posted from the next animation frame, which runs once that
// frame has been produced.
function installInputTimer() {
  window.__inputTimes = [];
  function timeToPaint(event) {
    const start = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.__inputTimes.push(performance.now() - start);
      channel.port2.postMessage(null);
    });
  }
  window.addEventListener('mousemove', timeToPaint, true);
  window.addEventListener('keydown', timeToPaint, true);
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function paced(count, interval, step) {
  for (let index = 0; index < count; index++) {
    const started = Date.now();
    await step(index);
    await sleep(Math.max(0, interval - (Date.now() - started)));
  }
}

async function takeTimes(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
  return page.evaluate(() => window.__inputTimes.splice(0));
}

/** Drags the first widget of the screen to the right and back, paced. */
async function dragRound(page) {
  const box = await page.locator('.canvas-drop-zone > .canvas-widget').first().boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await takeTimes(page);
  await paced(MOVES_PER_DRAG, MOVE_INTERVAL_MS, (index) => {
    const offset = index < MOVES_PER_DRAG / 2 ? index * 4 : (MOVES_PER_DRAG - index) * 4;
    return page.mouse.move(x + offset, y + (index % 2));
  });
  const times = await takeTimes(page);
  await page.mouse.up();
  return times;
}

/** Types letters into the selected widget's label and takes them back, paced. */
async function keyRound(page) {
  const label = page.locator('.prop-row', { hasText: 'Label' }).locator('input');
  await label.click();
  await page.keyboard.press('End');
  await takeTimes(page);
  await paced(KEYS_PER_ROUND, KEY_INTERVAL_MS, (index) => page.keyboard.press(index < KEYS_PER_ROUND / 2 ? 'a' : 'Backspace'));
  return takeTimes(page);
}

// Waits until a frame comes within 40 ms again, so that frames of the bridge
// queued behind a slow edit of one configuration are not timed in the next.
async function settle(page) {
  for (let attempt = 0; attempt < 50; attempt++) {
    const frameMs = await page.evaluate(() => {
      const start = performance.now();
      return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0)));
    });
    if (frameMs < 40) return;
  }
}

const SECTIONS_OF = {
  collapsed: [],
  'variables list': ['PLC & Tags'],
  languages: ['Languages'],
};

async function setSections(page, open) {
  for (const title of ['PLC & Tags', 'Languages']) {
    const header = page.locator('.sidebar-header', { hasText: title });
    const expanded = (await header.textContent()).startsWith('\u25be');
    if (expanded !== open.includes(title)) await header.click();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await serveDirectory(join(REPO_ROOT, 'web/dist'));
const bridge = await startPlcBridge(tableOfRound(0));
const browser = await launchChromium();
let flood;
try {
  const project = JSON.stringify(benchmarkProject(bridge.host));
  const shell = new FakeShell().on('plugin:dialog|open', () => '/bench/flood.thmi').on('load_project_data', () => project);
  const page = await browser.context.newPage();
  await shell.install(page);
  await page.goto(server.url);
  await page.locator('.app-layout').waitFor();
  await page.getByRole('button', { name: 'Open', exact: true }).click();
  await page.locator('.canvas-drop-zone > .canvas-widget').nth(WIDGETS_PER_SCREEN - 1).waitFor();
  await connectDesigner(page, bridge);
  let frame = 0;
  flood = setInterval(() => {
    frame += 1;
    bridge.setVariables(tableOfRound(frame));
    bridge.sendTable();
  }, FLOOD_INTERVAL_MS);
  await page.evaluate(installInputTimer);

  const times = Object.fromEntries(Object.keys(SECTIONS_OF).map((config) => [config, { drag: [], key: [] }]));
  for (let round = 0; round < WARM_UP_ROUNDS + ROUNDS; round++) {
    for (const [config, open] of Object.entries(SECTIONS_OF)) {
      await setSections(page, open);
      await sleep(200);
      await settle(page);
      const drag = await dragRound(page);
      await settle(page);
      const key = await keyRound(page);
      await settle(page);
      if (round < WARM_UP_ROUNDS) continue;
      times[config].drag.push(...drag);
      times[config].key.push(...key);
    }
  }

  console.log(`Designer under ${VARIABLE_COUNT} variables at ${1000 / FLOOD_INTERVAL_MS} Hz, ${SCREEN_COUNT} screens of ${WIDGETS_PER_SCREEN} bound widgets, ${ROUNDS} rounds`);
  console.log(`(${frame} frames sent)`);
  let met = true;
  const baseline = times.collapsed;
  for (const kind of ['drag', 'key']) {
    const what = kind === 'drag' ? 'drag move to paint' : 'keystroke to paint';
    const base = median(baseline[kind]);
    console.log(`  ${what}, sections collapsed (baseline): median ${base.toFixed(1)} ms, max ${Math.max(...baseline[kind]).toFixed(1)} ms, ${baseline[kind].length} inputs`);
    for (const config of ['variables list', 'languages']) {
      const mine = times[config][kind];
      const ratio = median(mine) / base;
      const max = Math.max(...mine);
      const ok = ratio <= GOAL_RATIO && max <= GOAL_MAX_MS;
      if (config === 'variables list') met &&= ok;
      console.log(
        `  ${what}, ${config} open: median ${median(mine).toFixed(1)} ms, max ${max.toFixed(1)} ms; ` +
          `ratio ${ratio.toFixed(2)}x (goal at most ${GOAL_RATIO}x, max at most ${GOAL_MAX_MS} ms) ${ok ? 'met' : 'MISSED'}`,
      );
    }
  }
  process.exitCode = met ? 0 : 1;
} finally {
  clearInterval(flood);
  await browser.close();
  await bridge.close();
  await server.close();
}
