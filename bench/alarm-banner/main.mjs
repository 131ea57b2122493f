// 10,000 SCADA alarms rendered by the runtime page's alarm banner, against
// a renderer written by hand that builds the same rows (the same elements,
// styles, texts and click handlers) into the same list, in the same page
// and the same run. After every round both must have left the same markup.
// Prints both medians and their ratio.
//
//   node bench/alarm-banner/main.mjs [--build-dir DIR] [--rounds N]

import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import path from 'node:path';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string' },
    rounds: { type: 'string', default: '30' },
    alarms: { type: 'string', default: '10000' },
  },
});
if (options['build-dir']) process.env.HMI_BUILD_DIR = path.resolve(options['build-dir']);
const { exportPage, launchBrowser } = await import('../../tests/runtime-page/harness.mjs');

const ALARM_COUNT = Number(options.alarms);
const ROUNDS = Number(options.rounds);
const WARM_UP_ROUNDS = 5;
const GOAL = 1.5;

// The page polls a loopback port where nothing listens, so no answer ever
// replaces the alarms the benchmark hands it.
const request = {
  screens: [{ id: 's0', name: 'Main', widgets: [] }],
  plcIp: '127.0.0.1:9',
  alarms: [],
  scadaUrl: 'http://127.0.0.1:9',
};

// Round r's list: new texts every round, one alarm in three critical.
function alarmsOfRound(round) {
  const alarms = [];
  for (let index = 0; index < ALARM_COUNT; index += 1) {
    alarms.push({
      id: `alarm-${index}`,
      message: `Station ${index % 250} pressure out of range (${round})`,
      severity: index % 3 === 0 ? 'critical' : 'warning',
      timestamp: new Date(Date.UTC(2026, 0, 1, 8, 0, index % 60, round)).toISOString(),
      acknowledged: false,
    });
  }
  return alarms;
}

// Runs in the page: the renderer a developer would write for this banner,
// one element at a time with its whole style text, into a fragment that
// replaces the list's rows at once.
function installBaseline() {
  const ROW_STYLE = 'display: flex; align-items: center; justify-content: space-between; padding: 4px 8px; margin: 2px 0px;' +
    ' border-left: 3px solid; border-radius: 4px;';
  const CRITICAL_ROW_STYLE = `${ROW_STYLE} background: rgb(127, 29, 29); border-color: rgb(220, 38, 38);`;
  const WARNING_ROW_STYLE = `${ROW_STYLE} background: rgb(120, 53, 15); border-color: rgb(245, 158, 11);`;
  const MESSAGE_STYLE = 'font-size: 12px; color: rgb(238, 238, 238);';
  const TIME_STYLE = 'font-size: 10px; color: rgb(153, 153, 153); margin: 0px 8px;';
  const ACK_STYLE = 'background: rgb(51, 51, 51); color: rgb(204, 204, 204); border: 1px solid rgb(85, 85, 85);' +
    ' border-radius: 3px; padding: 2px 8px; font-size: 10px; cursor: pointer;';
  const banner = document.getElementById('alarm-banner');
  const list = document.getElementById('alarm-list');
  const count = document.getElementById('alarm-count');
  function element(tag, style, text) {
    const made = document.createElement(tag);
    made.style.cssText = style;
    if (text !== undefined) made.textContent = text;
    return made;
  }
  window.baselineRender = (alarms) => {
    const rows = document.createDocumentFragment();
    for (const alarm of alarms) {
      const row = element('div', alarm.severity === 'critical' ? CRITICAL_ROW_STYLE : WARNING_ROW_STYLE);
      const ack = element('button', ACK_STYLE, 'Ack');
      ack.addEventListener('click', () => acknowledgeAlarm(alarm.id));
      row.append(element('span', MESSAGE_STYLE, alarm.message), element('span', TIME_STYLE, alarm.timestamp), ack);
      rows.appendChild(row);
    }
    list.replaceChildren(rows);
    count.textContent = `${alarms.length} Active Alarms`;
    banner.style.display = 'block';
  };
}

// Runs in the page: one render by either path, timed with and without the
// style and layout pass it causes. The page's path is what a poll answer
// does: replace scadaAlarms and call renderAlarms.
function installTimer() {
  window.timeRender = (alarms, which) => {
    const start = performance.now();
    if (which === 'page') {
      scadaAlarms = alarms;
      renderAlarms();
    } else {
      window.baselineRender(alarms);
    }
    const scripted = performance.now();
    void document.body.offsetHeight;
    return { script: scripted - start, total: performance.now() - start };
  };
  window.bannerState = () => ({
    shown: document.getElementById('alarm-banner').style.display,
    count: document.getElementById('alarm-count').textContent,
    rows: document.getElementById('alarm-list').innerHTML,
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchBrowser();
try {
  const page = await (await browser.newContext()).newPage();
  await page.setContent(await exportPage(request));
  await page.evaluate(installBaseline);
  await page.evaluate(installTimer);

  const times = { page: [], baseline: [] };
  const scriptTimes = { page: [], baseline: [] };
  for (let round = 0; round < WARM_UP_ROUNDS + ROUNDS; round += 1) {
    const alarms = alarmsOfRound(round);
    const order = round % 2 === 0 ? ['page', 'baseline'] : ['baseline', 'page'];
    const states = {};
    for (const which of order) {
      const elapsed = await page.evaluate(([list, name]) => window.timeRender(list, name), [alarms, which]);
      states[which] = await page.evaluate(() => window.bannerState());
      if (round < WARM_UP_ROUNDS) continue;
      times[which].push(elapsed.total);
      scriptTimes[which].push(elapsed.script);
    }
    assert.equal(states.page.count, `${ALARM_COUNT} Active Alarms`, `round ${round}: the page's count`);
    assert.ok(states.page.rows === states.baseline.rows, `round ${round}: the page and the hand-written renderer built different rows`);
    assert.deepEqual(states.page, states.baseline, `round ${round}: the page and the hand-written renderer left different banners`);
  }
  const report = (label, measured) => {
    const pageMedian = median(measured.page);
    const baselineMedian = median(measured.baseline);
    console.log(`  ${label}: runtime page ${pageMedian.toFixed(1)} ms (${(pageMedian * 1000 / ALARM_COUNT).toFixed(1)} µs a row),` +
      ` hand-written renderer ${baselineMedian.toFixed(1)} ms, ratio ${(pageMedian / baselineMedian).toFixed(2)}x`);
  };
  console.log(`alarm-banner: ${ALARM_COUNT} SCADA alarms, same rows checked every round, medians of ${ROUNDS} rounds (goal: ratio <= ${GOAL}x)`);
  report('rendered and laid out', times);
  report('script alone         ', scriptTimes);
} finally {
  await browser.close();
}
