// What the runtime page tests share: pages made by the real back end
// (hmi-invoke export_hmi), Debian's Chromium kept off every network but
// loopback, a PLC bridge simulator per test, and waits that poll from Node so
// they keep working while the page's clock is paused.

import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';
import { failTestOnPageErrors } from '../browser-support/page-errors.mjs';

export { launchBrowser } from '../browser-support/chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.HMI_BUILD_DIR ?? path.resolve(here, '../../build');
const hmiInvoke = path.join(buildDir, 'bin', 'hmi-invoke');

// The fake clock's start: any fixed instant will do.
export const CLOCK_START = Date.UTC(2026, 0, 5, 8, 0, 0);

// Puts the context's timers and Date on a fake clock that only moves when
// the test advances it.
export async function pauseClock(context) {
  await context.clock.install({ time: CLOCK_START });
  await context.clock.pauseAt(CLOCK_START);
}

function runCommand(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      output += chunk;
    });
    child.on('error', reject);
    child.on('close', (status) =>
      status === 0 ? resolve(output) : reject(new Error(`${program} exited with ${status}`)),
    );
    child.stdin.end(input);
  });
}

export async function exportPage(request) {
  const answer = JSON.parse(await runCommand(hmiInvoke, ['export_hmi'], JSON.stringify({ request })));
  if ('reject' in answer) throw new Error(`export_hmi rejected the request: ${answer.reject}`);
  return answer.resolve;
}

let widgetNumber = 0;

// A widget record with every required key; widgets are laid out on a grid
// so that none covers another one's controls.
export function widget(type, fields = {}) {
  const number = widgetNumber++;
  return {
    id: `w${number}`,
    type,
    label: `${type} ${number}`,
    x: (number % 6) * 160,
    y: (Math.floor(number / 6) % 5) * 100,
    width: 150,
    height: 90,
    ...fields,
  };
}

export function requestFor(bridge, widgets, more = {}) {
  return { screens: [{ id: 'main', name: 'Main', widgets }], plcIp: bridge.host, ...more };
}

// One bridge (with an empty table, meeting handshakes by `connectionMode`)
// and one page for a test, both closed when it ends. With `pausedClock` the
// page's timers and Date run on a fake clock that only moves when the test
// advances it. `request(bridge)` replaces the one-screen request of `widgets`.
// `expectedPageErrors` lists the messages of the errors the page must throw.
export async function openRuntimePage(
  t,
  browser,
  { widgets = [], request, pausedClock = false, connectionMode = 'accept', expectedPageErrors = [] } = {},
) {
  const bridge = await startPlcBridge();
  bridge.setMode(connectionMode);
  const context = await browser.newContext();
  t.after(async () => {
    await context.close();
    await bridge.close();
  });
  if (pausedClock) await pauseClock(context);
  const page = await context.newPage();
  failTestOnPageErrors(t, page, expectedPageErrors);
  const html = await exportPage(request ? request(bridge) : requestFor(bridge, widgets));
  await page.setContent(html);
  return { bridge, page, clock: context.clock };
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Polls fn in the page until it gives a truthy value, which it returns.
export async function waitInPage(page, fn, arg, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await page.evaluate(fn, arg);
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`page condition not met within ${timeoutMs} ms: ${fn}`);
    await sleep(15);
  }
}

export function waitForOpen(page) {
  return waitInPage(page, () => document.getElementById('wsLabel').textContent === 'Connected');
}

export async function connectedPage(t, browser, options) {
  const opened = await openRuntimePage(t, browser, options);
  await opened.bridge.waitForConnections(1);
  await waitForOpen(opened.page);
  return opened;
}

export function textOf(page, selector) {
  return page.locator(selector).first().textContent();
}

const MARKER = '__settled';

// Appends a recording callback for each name to the page's bindings, after
// those of the widgets, so a test sees every value exactly as delivered.
export function recordValues(page, names) {
  return page.evaluate(
    (recorded) => {
      window.deliveredValues = [];
      for (const name of recorded) {
        if (!bindings[name]) bindings[name] = [];
        bindings[name].push((value) => window.deliveredValues.push([name, value]));
      }
    },
    [...names, MARKER],
  );
}

export function deliveredValues(page) {
  return page.evaluate(() => window.deliveredValues);
}

// Waits until the page has drawn every value it took (the display frame
// after them has come).
export function waitForDrawn(page, timeoutMs) {
  return waitInPage(page, () => drawRequest === null, undefined, timeoutMs);
}

// Sends raw bytes and then a marker record, and waits for the marker and
// the display frame after it: every byte before it has then been handled
// by the page and its values drawn.
export async function sendAndSettle(page, bridge, bytes) {
  bridge.sendRaw(bytes);
  bridge.sendUpdate([{ name: MARKER, type: 3, value: 1 }]);
  await waitInPage(page, (marker) => window.deliveredValues.some(([name]) => name === marker), MARKER);
  await page.evaluate((marker) => {
    window.deliveredValues = window.deliveredValues.filter(([name]) => name !== marker);
  }, MARKER);
  await waitForDrawn(page);
}
