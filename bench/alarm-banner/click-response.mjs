// Click-to-response of a runtime page whose alarm banner shows 30,000 SCADA
// alarms while the page polls, at its own pace of one poll every 5000 ms, a
// service on loopback whose list changes by 1 % between polls. The
// operator's clicks switch screens on the navigation bar; a click's
// response time runs from the input event to the first frame after its
// handler, so it includes any wait behind a poll answer the page is
// handling. Baseline in the same run: the same clicks while every poll
// answers the list unchanged. Prints both 90th percentiles and the figure
// against the goal.
//
//   node bench/alarm-banner/click-response.mjs [--build-dir DIR] [--clicks N] [--alarms N]

import assert from 'node:assert/strict';
import http from 'node:http';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values: options } = parseArgs({
  options: {
    'build-dir': { type: 'string' },
    clicks: { type: 'string', default: '300' },
    alarms: { type: 'string', default: '30000' },
  },
});
if (options['build-dir']) process.env.HMI_BUILD_DIR = path.resolve(options['build-dir']);
const { exportPage, launchBrowser } = await import('../../tests/runtime-page/harness.mjs');

const ALARM_COUNT = Number(options.alarms);
const CLICKS_PER_PHASE = Number(options.clicks);
const CHANGED_PER_POLL = Math.round(ALARM_COUNT / 100);
const GOAL_P90_MS = 100;
// A block of clicks lasts about one poll interval, so that each block
// meets about one answer of its kind.
const POLL_INTERVAL_MS = 5000;
const BLOCK_CLICKS = 50;

function initialAlarms() {
  const alarms = [];
  for (let index = 0; index < ALARM_COUNT; index += 1) {
    alarms.push({
      id: `alarm-${index}`,
      message: `Station ${index % 250} pressure out of range`,
      severity: index % 3 === 0 ? 'critical' : 'warning',
      timestamp: new Date(Date.UTC(2026, 0, 1, 8, 0, index % 60)).toISOString(),
      acknowledged: false,
    });
  }
  return alarms;
}

// The service: while changing, each poll finds 1 % of the list changed,
// half of those with a new message and time, half replaced by new alarms
// in their place.
function startService() {
  const alarms = initialAlarms();
  const state = { changing: false, polls: 0, generation: 0, body: JSON.stringify({ alarms }) };
  function change() {
    state.generation += 1;
    for (let n = 0; n < CHANGED_PER_POLL; n += 1) {
      const index = Math.floor(Math.random() * ALARM_COUNT);
      const old = alarms[index];
      alarms[index] =
        n % 2 === 0
          ? {
              ...old,
              message: `${old.message.replace(/ \(\d+\)$/, '')} (${state.generation})`,
              timestamp: new Date(Date.UTC(2026, 0, 1, 9, 0, 0, state.generation)).toISOString(),
            }
          : { ...old, id: `alarm-${index}-${state.generation}`, message: `New alarm at station ${index % 250}` };
    }
    state.body = JSON.stringify({ alarms });
  }
  const server = http.createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Content-Type', 'application/json');
    state.polls += 1;
    if (state.changing) change();
    response.end(state.body);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        state,
        alarms,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      }),
    ),
  );
}

// Runs in the page: each click on the navigation bar records the time from
// its input event to the first frame after its handlers.
function installClickTimer() {
  window.clickTimes = [];
  document.querySelector('.nav-bar').addEventListener(
    'click',
    (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.clickTimes.push(performance.now() - start), 0));
    },
    true,
  );
}

const percentile = (values, share) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

const service = await startService();
const browser = await launchBrowser();
try {
  const html = await exportPage({
    screens: [
      { id: 's0', name: 'Overview', widgets: [] },
      { id: 's1', name: 'Pumps', widgets: [] },
    ],
    plcIp: '127.0.0.1:9',
    alarms: [],
    scadaUrl: service.url,
  });
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
  await page.setContent(html);
  await page.waitForFunction(
    (count) => document.getElementById('alarm-count').textContent === `${count} Active Alarms`,
    ALARM_COUNT,
    { timeout: 30000 },
  );
  const navButtons = page.locator('.nav-btn');
  const targets = [await navButtons.nth(0).boundingBox(), await navButtons.nth(1).boundingBox()];
  await page.evaluate(installClickTimer);

  // Blocks of clicks alternate between a changing and an unchanging list,
  // so both see the same machine.
  const times = { changing: [], unchanged: [] };
  for (let block = 0; block < (2 * CLICKS_PER_PHASE) / BLOCK_CLICKS; block += 1) {
    const phase = block % 2 === 0 ? 'changing' : 'unchanged';
    service.state.changing = phase === 'changing';
    const before = await page.evaluate(() => window.clickTimes.length);
    for (let click = 0; click < BLOCK_CLICKS; click += 1) {
      const box = targets[click % 2];
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await sleep(40 + Math.random() * 120);
    }
    await page.waitForFunction((count) => window.clickTimes.length === count, before + BLOCK_CLICKS, {
      timeout: 30000,
    });
    times[phase].push(...(await page.evaluate((from) => window.clickTimes.slice(from), before)));
  }

  // The banner must end showing the service's list: stop changing, let a
  // poll through, and compare the rows with the list.
  service.state.changing = false;
  const pollsBefore = service.state.polls;
  while (service.state.polls === pollsBefore) await sleep(50);
  await sleep(2000);
  const shown = await page.evaluate(() =>
    [...document.getElementById('alarm-list').children].map(
      (row) => row.children[0].textContent + '|' + row.children[1].textContent,
    ),
  );
  assert.deepEqual(
    shown,
    service.alarms.map((alarm) => `${alarm.message}|${alarm.timestamp}`),
    "the banner does not show the service's list",
  );

  const p90 = percentile(times.changing, 0.9);
  const p90Unchanged = percentile(times.unchanged, 0.9);
  console.log(
    `alarm-click: ${ALARM_COUNT} SCADA alarms, ${CHANGED_PER_POLL} changing per poll, a poll every ${POLL_INTERVAL_MS} ms, ${times.changing.length} clicks each way, ${service.state.polls} polls`,
  );
  console.log(
    `  click-to-response, list changing:  median ${percentile(times.changing, 0.5).toFixed(1)} ms, p90 ${p90.toFixed(1)} ms (goal: p90 <= ${GOAL_P90_MS} ms, ${p90 <= GOAL_P90_MS ? 'met' : 'not met'})`,
  );
  console.log(
    `  click-to-response, list unchanged: median ${percentile(times.unchanged, 0.5).toFixed(1)} ms, p90 ${p90Unchanged.toFixed(1)} ms (baseline)`,
  );
} finally {
  await browser.close();
  await service.close();
}
