// 10,000 new SCADA alarms rendered by the runtime page's alarm banner,
// against a renderer written by hand that builds the same rows (the same
// elements, styles, texts and click handlers, each row a copy of a prepared
// one, as the page makes them) into the same list, in the same page and the
// same run. After every round both must have left the same markup.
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

// Round r's list: new alarms every round (ids and texts), one in three
// critical, so that the page builds every row as it does for a list it has
// not shown before.
function alarmsOfRound(round) {
  const alarms = [];
  for (let index = 0; index < ALARM_COUNT; index += 1) {
    alarms.push({
      id: `alarm-${round}-${index}`,
      message: `Station ${index % 250} pressure out of range (${round})`,
      severity: index % 3 === 0 ? 'critical' : 'warning',
      timestamp: new Date(Date.UTC(2026, 0, 1, 8, 0, index % 60, round)).toISOString(),
      acknowledged: false,
    });
  }
  return alarms;
}

// Runs in the page: the renderer a careful developer would write for this
// banner. One row of each severity is made once with its style texts; each
// rendered row is a deep copy of it, which shares the parsed styles, with
// its two texts and a click handler, all in a fragment that replaces the
// list's rows at once.
function installBaseline() {
  function preparedRow(background, borderColor) {
    const row = document.createElement('div');
    row.style.cssText =
      'display:flex;align-items:center;justify-content:space-between;padding:4px 8px;margin:2px 0;border-left:3px solid;border-radius:4px';
    row.style.background = background;
    row.style.borderColor = borderColor;
    const message = document.createElement('span');
    message.style.cssText = 'font-size:12px;color:#eee';
    const time = document.createElement('span');
    time.style.cssText = 'font-size:10px;color:#999;margin:0 8px';
    const ack = document.createElement('button');
    ack.style.cssText =
      'background:#333;color:#ccc;border:1px solid #555;border-radius:3px;padding:2px 8px;font-size:10px;cursor:pointer';
    ack.textContent = 'Ack';
    row.append(message, time, ack);
    return row;
  }
  const CRITICAL_ROW = preparedRow('#7f1d1d', '#dc2626');
  const WARNING_ROW = preparedRow('#78350f', '#f59e0b');
  const banner = document.getElementById('alarm-banner');
  const list = document.getElementById('alarm-list');
  const count = document.getElementById('alarm-count');
  window.baselineRender = (alarms) => {
    const rows = document.createDocumentFragment();
    for (const alarm of alarms) {
      const row = (alarm.severity === 'critical' ? CRITICAL_ROW : WARNING_ROW).cloneNode(true);
      const message = row.firstChild;
      const time = message.nextSibling;
      message.textContent = alarm.message;
      time.textContent = alarm.timestamp;
      time.nextSibling.addEventListener('click', () => acknowledgeAlarm(alarm.id));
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
    assert.ok(
      states.page.rows === states.baseline.rows,
      `round ${round}: the page and the hand-written renderer built different rows`,
    );
    assert.deepEqual(
      states.page,
      states.baseline,
      `round ${round}: the page and the hand-written renderer left different banners`,
    );
  }
  const report = (label, measured) => {
    const pageMedian = median(measured.page);
    const baselineMedian = median(measured.baseline);
    console.log(
      `  ${label}: runtime page ${pageMedian.toFixed(1)} ms (${((pageMedian * 1000) / ALARM_COUNT).toFixed(1)} µs a row),` +
        ` hand-written renderer ${baselineMedian.toFixed(1)} ms, ratio ${(pageMedian / baselineMedian).toFixed(2)}x`,
    );
  };
  console.log(
    `alarm-banner: ${ALARM_COUNT} SCADA alarms, same rows checked every round, medians of ${ROUNDS} rounds (goal: ratio <= ${GOAL}x)`,
  );
  report('rendered and laid out', times);
  report('script alone         ', scriptTimes);
} finally {
  await browser.close();
}
