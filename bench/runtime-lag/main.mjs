// How far the values a runtime page shows fall behind its PLC bridge on a
// panel's CPU. The large page (8 screens of 250 widgets, 1000 REAL
// variables each bound twice) plus a frame counter bound to a text widget
// on the shown screen, in headless Chromium with its CPU throttled through
// the DevTools protocol, while the PLC bridge simulator sends 1000 REAL
// records and the counter ten times a second.
//
// The baseline is the bridge's send time of each frame: a frame's lag is
// the time from its send to the first display frame that shows its counter
// or a later one (read in a task posted from the animation frame, so after
// the page's own draw). Prints the median, 95th percentile and maximum lag
// and the frames still not shown when the last one was sent, per throttle
// rate. At the end the page must show the last frame's values on every
// screen, the same as the hand-written updater fed the same frames.
//
//   node bench/runtime-lag/main.mjs [--build-dir DIR] [--seconds 60] [--rates 1,4]

import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import path from 'node:path';
import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string' },
    seconds: { type: 'string', default: '60' },
    rates: { type: 'string', default: '1,4' },
  },
});
if (options['build-dir']) process.env.HMI_BUILD_DIR = path.resolve(options['build-dir']);
const { exportPage, launchBrowser } = await import('../../tests/runtime-page/harness.mjs');
const { SCREEN_COUNT, WIDGETS_PER_SCREEN, largePageRequest, largePageWidgets, recordsOfRound } =
  await import('../../tests/runtime-page/large-page.mjs');
const { installBaseline, screenState } = await import('../runtime-frame/baseline.mjs');

const SECONDS = Number(options.seconds);
const RATES = options.rates.split(',').map(Number);
const FRAME_INTERVAL_MS = 100;
const P95_GOAL_MS = 250;
const PENDING_GOAL = 1;
const COUNTER = 'Bench.FrameCounter';
// The charts keep 50 points, two charts to a name: the last 25 frames
// decide everything the hand-written updater has to show.
const FRAMES_THAT_DECIDE = 30;

const counterWidget = {
  id: 'counter',
  type: 'text',
  label: 'Frame',
  x: 0,
  y: 560,
  width: 120,
  height: 40,
  variableName: COUNTER,
};

function framesRecords(round) {
  return [...recordsOfRound(round), { name: COUNTER, type: 'DINT', value: round, timestamp: round }];
}

// Runs in the page: from every animation frame a task is posted, which runs
// once the frame's callbacks (the page's draw among them) are done, and
// notes when the counter's text first shows each new value.
function installProbe() {
  const counter = document.querySelector('[data-bind="Bench.FrameCounter"] .widget-value');
  const channel = new MessageChannel();
  let shown = counter.textContent;
  window.counterSeen = [];
  channel.port1.onmessage = () => {
    const text = counter.textContent;
    if (text !== shown) {
      shown = text;
      window.counterSeen.push([Date.now(), Number(text)]);
    }
  };
  const onFrame = () => {
    channel.port2.postMessage(0);
    requestAnimationFrame(onFrame);
  };
  requestAnimationFrame(onFrame);
}

const percentile = (sorted, fraction) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];

// Each frame's lag: from its send to the first look at a counter at or past it.
function lags(sentAt, seen) {
  const result = [];
  let look = 0;
  for (let round = 0; round < sentAt.length; round += 1) {
    while (look < seen.length && seen[look][1] < round) look += 1;
    if (look === seen.length) break;
    result.push(seen[look][0] - sentAt[round]);
  }
  return result;
}

async function runAtRate(browser, bridge, html, widgets, rate) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.setContent(html);
    await bridge.waitForConnections(1);
    await page.waitForFunction(() => document.getElementById('wsLabel').textContent === 'Connected');
    await page.evaluate(installProbe);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });

    const frames = Math.round((SECONDS * 1000) / FRAME_INTERVAL_MS);
    const sentAt = [];
    const start = Date.now();
    for (let round = 0; round < frames; round += 1) {
      const due = start + round * FRAME_INTERVAL_MS;
      if (due > Date.now()) await new Promise((resolve) => setTimeout(resolve, due - Date.now()));
      sentAt.push(Date.now());
      bridge.sendUpdate(framesRecords(round));
    }
    const lastSent = sentAt.at(-1);
    // The page may still be working through what it holds; what it has not
    // shown by the last send is pending, whenever it comes.
    await page.waitForFunction(
      (last) => window.counterSeen.length > 0 && window.counterSeen.at(-1)[1] === last,
      frames - 1,
      { timeout: 0, polling: 100 },
    );
    const seen = await page.evaluate(() => window.counterSeen);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    const frameLags = lags(sentAt, seen).sort((a, b) => a - b);
    const shownByLastSend = seen.filter(([at]) => at <= lastSent).at(-1)?.[1] ?? -1;
    const pending = frames - 1 - shownByLastSend;
    console.log(
      `  CPU ${rate}x: lag median ${percentile(frameLags, 0.5)} ms, p95 ${percentile(frameLags, 0.95)} ms,` +
        ` max ${frameLags.at(-1)} ms over ${frameLags.length} frames; ${pending} frames pending at the last send` +
        ` (goal at 4x: p95 <= ${P95_GOAL_MS} ms, pending <= ${PENDING_GOAL})`,
    );
    await assertShowsLastFrame(browser, page, html, widgets, frames - 1);
  } finally {
    await context.close();
  }
}

// The hand-written updater, in a copy of the page, takes the last frames;
// then every screen of both, shown in turn, must hold the same markup.
async function assertShowsLastFrame(browser, page, html, widgets, lastRound) {
  await page.waitForFunction(() => drawRequest === null);
  const context = await browser.newContext();
  try {
    const baseline = await context.newPage();
    await baseline.setContent(html);
    // The bound widgets in page order: the counter ends the first screen.
    const inPageOrder = [...widgets.slice(0, WIDGETS_PER_SCREEN), counterWidget, ...widgets.slice(WIDGETS_PER_SCREEN)];
    await baseline.evaluate(installBaseline, inPageOrder);
    for (let round = Math.max(0, lastRound - FRAMES_THAT_DECIDE); round <= lastRound; round += 1) {
      const bytes = [...encodeVarUpdate(framesRecords(round))];
      await baseline.evaluate((frame) => window.baselineUpdate(new Uint8Array(frame).buffer), bytes);
    }
    for (let screen = 1; screen <= SCREEN_COUNT; screen += 1) {
      const shown = screen % SCREEN_COUNT;
      const [pageShows, baselineShows] = await Promise.all(
        [page, baseline].map((one) =>
          one
            .evaluate((index) => {
              switchScreen(index);
              return index;
            }, shown)
            .then(() => one.evaluate(screenState, shown)),
        ),
      );
      assert.ok(
        pageShows.markup === baselineShows.markup,
        `screen ${shown}: the page does not show the last frame's values`,
      );
      assert.ok(
        pageShows.handles === baselineShows.handles,
        `screen ${shown}: the sliders are not where the last frame puts them`,
      );
    }
  } finally {
    await context.close();
  }
}

const bridge = await startPlcBridge();
const browser = await launchBrowser();
try {
  const widgets = largePageWidgets();
  const html = await exportPage(largePageRequest(bridge.host, widgets, [counterWidget]));
  console.log(
    `runtime-lag: ${widgets.length + 1} bound widgets, ${recordsOfRound(0).length} REAL records and a counter every` +
      ` ${FRAME_INTERVAL_MS} ms for ${SECONDS} s; baseline: the bridge's send time of each frame`,
  );
  for (const rate of RATES) await runAtRate(browser, bridge, html, widgets, rate);
} finally {
  await browser.close();
  await bridge.close();
}
