// Input to paint in the designer page, in Chromium or in WebKitGTK
// (HMI_DESIGNER_ENGINE=webkit), each figure against its baseline measured in
// alternating rounds of the same run:
//
//   live values: a project of 5 screens of 200 widgets, each bound to its
//     own one of 1000 REAL variables that the PLC bridge simulator changes
//     ten times a second. Dragging a widget, typing into its label,
//     switching screens and opening a panel with the PLC connected, against
//     the same with it disconnected; with the variables list open and with
//     Languages open (1000 labels in two languages), against both collapsed.
//   200 screens: typing and dragging with Languages open, against collapsed.
//   crowded screen: typing and dragging on a screen of 500 widgets, against
//     a screen of one.
//
// Inputs are paced as a hand makes them, and each is timed in the page from
// its event's time stamp to a message posted from the next animation frame,
// that is to the end of the frame that shows it. Prints medians, maxima and
// the ratios against the goals. After the live rounds the canvas and the
// list must show the values the bridge sent last, or the run fails.
//
//   node bench/designer-flood/main.mjs [--rounds 6] [--smoke] [--only live|screens|crowded ...]
//
// --smoke runs one round of each without warm-up and judges no figure: the
// run fails only when an input goes untimed or a check of what is shown fails.
// --only runs the named projects alone (given once for each), to measure
// one change quickly.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/designer-ui/harness/browser.mjs';
import { ENGINE } from '../../tests/designer-ui/harness/engine.mjs';
import { FakeShell, REPO_ROOT } from '../../tests/designer-ui/harness/fakeShell.mjs';
import { connectDesigner, startPlcBridge } from '../../tests/designer-ui/harness/plcBridge.mjs';
import { serveDirectory } from '../../tests/designer-ui/harness/staticServer.mjs';

const PROJECTS = ['live', 'screens', 'crowded'];
const { values: options } = parseArgs({
  options: {
    rounds: { type: 'string', default: '6' },
    smoke: { type: 'boolean', default: false },
    only: { type: 'string', multiple: true, default: PROJECTS },
  },
});
const unknownProjects = options.only.filter((name) => !PROJECTS.includes(name));
if (unknownProjects.length > 0)
  throw new Error(`--only takes ${PROJECTS.join(', ')}, not ${unknownProjects.join(', ')}`);
const SMOKE = options.smoke;
const ROUNDS = SMOKE ? 1 : Number(options.rounds);
const WARM_UP_ROUNDS = SMOKE ? 0 : 1;

const VARIABLE_COUNT = 1000;
const LIVE_SCREENS = 5;
const WIDGETS_PER_SCREEN = 200;
const MANY_SCREENS = 200;
const CROWDED_WIDGETS = 500;
const FLOOD_INTERVAL_MS = 100;
const GOAL_RATIO = 1.3;
const GOAL_MAX_MS = 100;

// A hand moves the mouse at the display's rate and types a key every 80 ms or so.
const MOVE_INTERVAL_MS = 16;
const KEY_INTERVAL_MS = 80;
const MOVES_PER_DRAG = 40;
const KEYS_PER_ROUND = 16;
const CLICK_PAUSE_MS = 150;

const WIDGET_MIX = ['text', 'gauge', 'indicator', 'slider', 'text', 'gauge', 'button', 'chart'];
const variableName = (index) => `Line${Math.floor(index / 100)}.Station${index % 100}.Value`;

function widget(number, slot, variable) {
  return {
    id: `w${number}`,
    type: WIDGET_MIX[number % WIDGET_MIX.length],
    x: (slot % 20) * 50,
    y: 60 + Math.floor(slot / 20) * 52,
    width: 48,
    height: 50,
    label: `Widget ${number}`,
    variableName: variable,
    min: 0,
    max: 1000,
    color: '#22c55e',
    fontSize: 12,
  };
}

function screensOf(widgetCounts, variableOf = () => '') {
  let number = 0;
  return widgetCounts.map((count, screen) => ({
    id: `s${screen}`,
    name: `Screen ${screen}`,
    backgroundColor: '#1e1e2e',
    widgets: Array.from({ length: count }, (_, slot) => {
      const made = widget(number, slot % WIDGETS_PER_SCREEN, variableOf(number));
      number += 1;
      return made;
    }),
  }));
}

function project(screens, plcHost = '127.0.0.1:9') {
  return { screens, plcIp: plcHost, translations: { de: {}, fr: {} }, defaultLanguage: 'de' };
}

const liveProject = (plcHost) =>
  project(
    screensOf(Array(LIVE_SCREENS).fill(WIDGETS_PER_SCREEN), (number) => variableName(number % VARIABLE_COUNT)),
    plcHost,
  );
const manyScreensProject = () => project(screensOf(Array(MANY_SCREENS).fill(3)));
const crowdedProject = () => project(screensOf([CROWDED_WIDGETS, 1]));

function tableOfRound(round) {
  return Array.from({ length: VARIABLE_COUNT }, (_, index) => ({
    name: variableName(index),
    type: 'REAL',
    value: ((index * 7 + round * 13) % 1000) + 0.25,
  }));
}

// The last table: every value a REAL whose shortest form has one decimal,
// which the canvas and the list must show as sent.
const finalTable = () =>
  Array.from({ length: VARIABLE_COUNT }, (_, index) => ({
    name: variableName(index),
    type: 'REAL',
    value: (index % 500) + 0.1,
  }));
const finalText = (index) => `${index % 500}.1`;

// In the page: each mouse move of a drag, each key typed into the label and
// each click on a screen tab or a section header is timed from its time
// stamp to a message posted from the next animation frame, which runs once
// that frame has been produced. Other inputs (the pointer's way to a field,
// the End key) are not timed, so one that the driver delivers late cannot
// count into the next round.
function installInputTimer() {
  window.__inputTimes = [];
  function kindOf(event) {
    if (event.type === 'mousemove') return event.buttons & 1 ? 'mousemove' : null;
    if (event.type === 'keydown') return event.key === 'a' || event.key === 'Backspace' ? 'keydown' : null;
    return event.target instanceof Element && event.target.closest('.screen-tab, .sidebar-header') ? 'click' : null;
  }
  function timeToPaint(event) {
    const start = event.timeStamp;
    const type = kindOf(event);
    if (type === null) return;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.__inputTimes.push({ type, ms: performance.now() - start });
      channel.port2.postMessage(null);
    });
  }
  for (const type of ['mousemove', 'keydown', 'click']) window.addEventListener(type, timeToPaint, true);
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function paced(count, interval, step) {
  for (let index = 0; index < count; index++) {
    const started = Date.now();
    await step(index);
    await sleep(Math.max(0, interval - (Date.now() - started)));
  }
}

/**
 * The times of the inputs of that type since the last call, once `count` of
 * them have been timed: WebDriver answers an action before WebKit has handed
 * its events to the page. Every input sent must be timed, since a timer that
 * missed some would report nothing wrong.
 */
async function takeTimes(page, type, count = 0, what = type) {
  const deadline = Date.now() + 30_000;
  const timed = () =>
    page.evaluate((wanted) => window.__inputTimes.filter((time) => time.type === wanted).length, type);
  while ((await timed()) < count && Date.now() < deadline) await sleep(20);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const times = (await page.evaluate(() => window.__inputTimes.splice(0)))
    .filter((time) => time.type === type)
    .map((time) => time.ms);
  if (count > 0) assert.equal(times.length, count, `${what}: ${count} inputs sent, ${times.length} timed`);
  return times;
}

/** Waits until the page shows what the inputs sent make of it. */
async function waitForShown(read, expected, what) {
  const deadline = Date.now() + 30_000;
  for (;;) {
    const shown = await read();
    if (shown === expected) return;
    if (Date.now() > deadline) assert.fail(`${what}: ${JSON.stringify(shown)}, not ${JSON.stringify(expected)}`);
    await sleep(20);
  }
}

/** Drags the first widget of the screen to the right and back, paced; it ends where it began. */
async function dragRound(page) {
  const first = page.locator('.canvas-drop-zone > .canvas-widget').first();
  const before = await first.evaluate((element) => element.style.cssText);
  const box = await first.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await takeTimes(page, 'mousemove');
  await paced(MOVES_PER_DRAG, MOVE_INTERVAL_MS, (index) => {
    const offset = index < MOVES_PER_DRAG / 2 ? (index + 1) * 4 : (MOVES_PER_DRAG - index - 1) * 4;
    return page.mouse.move(x + offset, y);
  });
  await waitForShown(
    () => first.evaluate((element) => element.style.cssText),
    before,
    'the dragged widget is back where it was',
  );
  // WebKit passes the web process only the newest of the moves that queued
  // up while it was busy, so fewer moves than sent may reach the page.
  const times = await takeTimes(page, 'mousemove');
  await page.mouse.up();
  assert.ok(
    times.length > 0 && times.length <= MOVES_PER_DRAG,
    `drag: ${MOVES_PER_DRAG} moves sent, ${times.length} timed`,
  );
  return times;
}

/** Types letters into the selected widget's label and takes them back, paced; the label ends as it began. */
async function keyRound(page) {
  const label = page.locator('.prop-row', { hasText: 'Label' }).locator('input');
  const before = await label.inputValue();
  await label.click();
  await page.keyboard.press('End');
  await takeTimes(page, 'keydown');
  await paced(KEYS_PER_ROUND, KEY_INTERVAL_MS, (index) =>
    page.keyboard.press(index < KEYS_PER_ROUND / 2 ? 'a' : 'Backspace'),
  );
  const times = await takeTimes(page, 'keydown', KEYS_PER_ROUND, 'typing');
  await waitForShown(() => label.inputValue(), before, 'the label is back as it was');
  return times;
}

async function clicksRound(page, locators) {
  await takeTimes(page, 'click');
  for (const locator of locators) {
    await locator.click();
    await sleep(CLICK_PAUSE_MS);
  }
  return takeTimes(page, 'click', locators.length, 'clicks');
}

/** To the second screen and back. */
function switchRound(page) {
  const tabs = page.locator('.screen-tab');
  return clicksRound(page, [tabs.nth(1), tabs.nth(0)]);
}

/** Opens the Alarms panel and closes it again. */
function panelRound(page) {
  const header = page.locator('.sidebar-header', { hasText: 'Alarms' });
  return clicksRound(page, [header, header]);
}

// Waits until a frame comes within 40 ms again, so that frames of the bridge
// queued behind a slow edit of one configuration are not timed in the next.
async function settle(page) {
  for (let attempt = 0; attempt < 50; attempt++) {
    const frameMs = await page.evaluate(() => {
      const start = performance.now();
      return new Promise((resolve) =>
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0)),
      );
    });
    if (frameMs < 40) return;
  }
}

async function setSections(page, open) {
  for (const title of ['PLC & Tags', 'Languages']) {
    const header = page.locator('.sidebar-header', { hasText: title });
    const expanded = (await header.textContent()).startsWith('\u25be');
    if (expanded !== open.includes(title)) await header.click();
  }
}

/** Connects or disconnects with the PLC & Tags section open, the section it leaves open. */
async function setConnected(page, bridge, connected) {
  await setSections(page, ['PLC & Tags']);
  const isConnected = (await page.getByText('Connected', { exact: true }).count()) > 0;
  if (isConnected === connected) return;
  if (connected) return connectDesigner(page, bridge);
  await page.getByRole('button', { name: 'Disconnect' }).click();
  await page.getByText('Disconnected', { exact: true }).waitFor();
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const INPUTS = { drag: dragRound, key: keyRound, switch: switchRound, panel: panelRound };
const WHAT = { drag: 'drag move', key: 'keystroke', switch: 'screen switch', panel: 'panel open/close' };

/**
 * Runs the rounds of one project: every configuration in turn, each input
 * kind once per configuration, and keeps the times after the warm-up.
 */
async function measure(page, configurations, kinds) {
  const times = Object.fromEntries(
    Object.keys(configurations).map((name) => [name, Object.fromEntries(kinds.map((kind) => [kind, []]))]),
  );
  for (let round = 0; round < WARM_UP_ROUNDS + ROUNDS; round++) {
    for (const [name, enter] of Object.entries(configurations)) {
      await enter();
      await settle(page);
      for (const kind of kinds) {
        const taken = await INPUTS[kind](page);
        await settle(page);
        if (round >= WARM_UP_ROUNDS) times[name][kind].push(...taken);
      }
    }
  }
  return times;
}

let met = true;

function report(title, times, comparisons) {
  console.log(title);
  for (const [mine, baseline] of comparisons) {
    for (const kind of Object.keys(times[mine])) {
      const base = times[baseline][kind];
      const own = times[mine][kind];
      const ratio = median(own) / median(base);
      const max = Math.max(...own);
      const ok = ratio <= GOAL_RATIO && max <= GOAL_MAX_MS;
      met &&= ok;
      console.log(
        `  ${WHAT[kind]}, ${mine}: median ${median(own).toFixed(1)} ms, max ${max.toFixed(1)} ms; ` +
          `${baseline}: median ${median(base).toFixed(1)} ms, max ${Math.max(...base).toFixed(1)} ms; ` +
          `ratio ${ratio.toFixed(2)}x (goal at most ${GOAL_RATIO}x, no input above ${GOAL_MAX_MS} ms) ${SMOKE ? '' : ok ? 'met' : 'MISSED'}`,
      );
    }
  }
}

async function openProject(browser, server, made) {
  const text = JSON.stringify(made);
  const shell = new FakeShell().on('plugin:dialog|open', () => '/bench/flood.thmi').on('load_project_data', () => text);
  const page = await browser.context.newPage();
  await shell.install(page);
  await page.goto(server.url);
  await page.locator('.app-layout').waitFor();
  await page.getByRole('button', { name: 'Open', exact: true }).click();
  await page
    .locator('.canvas-drop-zone > .canvas-widget')
    .nth(made.screens[0].widgets.length - 1)
    .waitFor();
  await page.evaluate(installInputTimer);
  return page;
}

/** Every text widget of the shown screen and every variable row drawn shows the value the bridge sent last, in its shortest form. */
async function expectFinalValues(page) {
  const shownOf = () =>
    page.evaluate(() => {
      const texts = [...document.querySelectorAll('.canvas-widget')].flatMap((element) => {
        const value = element.querySelector('.widget-preview-text span');
        return value ? [{ id: element.dataset.widgetId, text: value.textContent }] : [];
      });
      const rows = [...document.querySelectorAll('.plc-variable-row')].map((row) => ({
        name: row.title,
        text: row.lastElementChild.textContent,
      }));
      return { texts, rows };
    });
  const variableOfWidget = (id) => Number(id.slice(1)) % VARIABLE_COUNT;
  const variableOfRow = (name) => {
    const [, line, station] = /^Line(\d+)\.Station(\d+)\.Value$/.exec(name);
    return Number(line) * 100 + Number(station);
  };
  const wrong = (shown) => [
    ...shown.texts.filter(({ id, text }) => text !== finalText(variableOfWidget(id))),
    ...shown.rows.filter(({ name, text }) => text !== finalText(variableOfRow(name))),
  ];
  const deadline = Date.now() + 10_000;
  for (;;) {
    const shown = await shownOf();
    const mismatches = wrong(shown);
    if (shown.texts.length > 0 && shown.rows.length > 0 && mismatches.length === 0) return;
    if (Date.now() > deadline)
      assert.fail(`shown are not the values sent last: ${JSON.stringify(mismatches.slice(0, 5))}`);
    await sleep(100);
  }
}

async function liveValues(browser, server) {
  const bridge = await startPlcBridge(tableOfRound(0));
  let flood = null;
  const page = await openProject(browser, server, liveProject(bridge.host));
  try {
    let frame = 0;
    flood = setInterval(() => {
      frame += 1;
      bridge.setVariables(tableOfRound(frame));
      bridge.sendTable();
    }, FLOOD_INTERVAL_MS);
    const times = await measure(
      page,
      {
        disconnected: () => setConnected(page, bridge, false),
        connected: () => setConnected(page, bridge, true),
        'sections collapsed': async () => {
          await setConnected(page, bridge, true);
          await setSections(page, []);
        },
        'Languages open': async () => {
          await setConnected(page, bridge, true);
          await setSections(page, ['Languages']);
        },
      },
      ['drag', 'key', 'switch', 'panel'],
    );
    await setSections(page, ['PLC & Tags']);
    clearInterval(flood);
    flood = null;
    bridge.setVariables(finalTable());
    bridge.sendTable();
    await expectFinalValues(page);
    report(
      `Live values: ${VARIABLE_COUNT} variables at ${1000 / FLOOD_INTERVAL_MS} Hz, ${LIVE_SCREENS} screens of ${WIDGETS_PER_SCREEN} bound widgets (${frame} frames sent)`,
      times,
      [
        ['connected', 'disconnected'],
        ['connected', 'sections collapsed'],
        ['Languages open', 'sections collapsed'],
      ],
    );
  } finally {
    if (flood !== null) clearInterval(flood);
    await page.close();
    await bridge.close();
  }
}

async function manyScreens(browser, server) {
  const page = await openProject(browser, server, manyScreensProject());
  try {
    const times = await measure(
      page,
      { 'Languages collapsed': () => setSections(page, []), 'Languages open': () => setSections(page, ['Languages']) },
      ['drag', 'key'],
    );
    report(`${MANY_SCREENS} screens of 3 widgets, two languages`, times, [['Languages open', 'Languages collapsed']]);
  } finally {
    await page.close();
  }
}

async function crowdedScreen(browser, server) {
  const page = await openProject(browser, server, crowdedProject());
  const tabs = page.locator('.screen-tab');
  try {
    const times = await measure(
      page,
      {
        'a screen of one widget': async () => {
          await tabs.nth(1).click();
          await page.locator('.canvas-drop-zone > .canvas-widget').first().waitFor();
        },
        [`a screen of ${CROWDED_WIDGETS} widgets`]: async () => {
          await tabs.nth(0).click();
          await page
            .locator('.canvas-drop-zone > .canvas-widget')
            .nth(CROWDED_WIDGETS - 1)
            .waitFor();
        },
      },
      ['drag', 'key'],
    );
    report(`One screen of ${CROWDED_WIDGETS} widgets`, times, [
      [`a screen of ${CROWDED_WIDGETS} widgets`, 'a screen of one widget'],
    ]);
  } finally {
    await page.close();
  }
}

const server = await serveDirectory(join(REPO_ROOT, 'web/dist'));
const browser = await launchBrowser(server);
try {
  console.log(
    `Designer input to paint in ${ENGINE === 'webkit' ? 'WebKitGTK' : 'Chromium'}, ${ROUNDS} rounds${SMOKE ? ' (smoke run: figures not judged)' : ''}`,
  );
  if (options.only.includes('live')) await liveValues(browser, server);
  if (options.only.includes('screens')) await manyScreens(browser, server);
  if (options.only.includes('crowded')) await crowdedScreen(browser, server);
  if (!SMOKE) process.exitCode = met ? 0 : 1;
} finally {
  await browser.close();
  await server.close();
}
