// One VAR_UPDATE frame of 1000 records handed to a runtime page of 2000
// bound widgets on 8 screens, against an updater written by hand for this
// page that writes every widget of every screen: the same value texts,
// slider handles, gauge styles, lamp styles and chart points. Each runs in
// its own copy of the page, so neither finds the other's writes already in
// place. After every round the shown screen must hold the same markup in
// both copies; at the end every screen must, once it is shown. Prints both
// medians and their ratio.
//
//   node bench/runtime-frame/main.mjs [--build-dir DIR] [--rounds N]

import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import path from 'node:path';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string' },
    rounds: { type: 'string', default: '60' },
  },
});
if (options['build-dir']) process.env.HMI_BUILD_DIR = path.resolve(options['build-dir']);
const { exportPage, launchBrowser } = await import('../../tests/runtime-page/harness.mjs');
const { VARIABLE_COUNT, SCREEN_COUNT, frameOfRound, largePageRequest, largePageWidgets } =
  await import('../../tests/runtime-page/large-page.mjs');
const { installBaseline, screenState } = await import('./baseline.mjs');

const ROUNDS = Number(options.rounds);
const WARM_UP_ROUNDS = 10;
const GOAL = 1.0;

// Runs in the page: one frame by either path, timed with and without the
// style and layout pass that its writes cause (which belongs to showing
// them). The page's own path is its socket message handler and the draw of
// the display frame after it.
function installTimer() {
  window.timeFrame = (bytes, which) => {
    const buffer = new Uint8Array(bytes).buffer;
    const start = performance.now();
    if (which === 'page') {
      ws.onmessage({ data: buffer });
      drawDisplayFrame();
    } else {
      window.baselineUpdate(buffer);
    }
    const scripted = performance.now();
    void document.body.offsetHeight;
    return { script: scripted - start, total: performance.now() - start };
  };
}

async function assertSameScreen(pages, screen, when) {
  const [pageShows, baselineShows] = await Promise.all([
    pages.page.evaluate(screenState, screen),
    pages.baseline.evaluate(screenState, screen),
  ]);
  assert.ok(pageShows.updateRate && baselineShows.updateRate, `${when}: the update-rate text is not "N ms"`);
  assert.ok(
    pageShows.markup === baselineShows.markup,
    `${when}: the page and the hand-written updater show different markup`,
  );
  assert.ok(
    pageShows.handles === baselineShows.handles,
    `${when}: the page and the hand-written updater left the sliders in different places`,
  );
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const bridge = await startPlcBridge();
const browser = await launchBrowser();
try {
  const widgets = largePageWidgets();
  const html = await exportPage(largePageRequest(bridge.host, widgets));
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
    await assertSameScreen(pages, 0, `round ${round}`);
  }
  // Each screen in turn, the first last, as an operator would show them.
  for (let screen = 1; screen <= SCREEN_COUNT; screen += 1) {
    const shown = screen % SCREEN_COUNT;
    await Promise.all([pages.page, pages.baseline].map((page) => page.evaluate((index) => switchScreen(index), shown)));
    await assertSameScreen(pages, shown, `screen ${shown} once shown`);
  }
  const report = (label, measured) => {
    const pageMedian = median(measured.page);
    const baselineMedian = median(measured.baseline);
    console.log(
      `  ${label}: runtime page ${pageMedian.toFixed(1)} ms, hand-written updater ${baselineMedian.toFixed(1)} ms,` +
        ` ratio ${(pageMedian / baselineMedian).toFixed(2)}x`,
    );
  };
  console.log(
    `runtime-frame: ${VARIABLE_COUNT} records to ${bound} bound widgets, the shown screen checked every round and every screen once shown,` +
      ` medians of ${ROUNDS} rounds (goal: ratio <= ${GOAL.toFixed(1)}x)`,
  );
  report('frame handled and laid out', times);
  report('script alone              ', scriptTimes);
} finally {
  await browser.close();
  await bridge.close();
}
