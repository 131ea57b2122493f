// Frames faster than the page can take them: hundreds queued while its main
// thread is held, then all at once. The page must end on the newest values
// without drawing the ones in between, raise every alarm edge of every
// frame, keep hidden screens untouched until they are shown, and reconnect
// as soon as the bridge closes, not after drawing what came before.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { encodeVarUpdate } from '../../tools/plc-bridge-sim/frames.mjs';
import { connectedPage, launchBrowser, recordValues, sendAndSettle, waitInPage } from './harness.mjs';
import { frameOfRound, largePageRequest, largePageWidgets, recordsOfRound } from './large-page.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// Holds the page's main thread in a synchronous request that the bridge
// does not answer, runs whileHeld (which sends what is to queue up), then
// answers it; resolves with the time of the answer, once the page runs again.
async function withMainThreadHeld(page, bridge, whileHeld) {
  bridge.setVariablesAnswer({ hold: true });
  const requestsBefore = bridge.variableRequests;
  const held = page.evaluate((url) => {
    const request = new XMLHttpRequest();
    request.open('GET', url, false);
    request.send();
  }, `${bridge.url}/api/variables`);
  await bridge.waitFor(() => bridge.variableRequests > requestsBefore);
  await whileHeld();
  const released = Date.now();
  bridge.setVariablesAnswer({ hold: false });
  await held;
  return released;
}

// Two screens of one widget of each kind; each screen's widgets have
// variables of their own.
const KINDS = ['text', 'gauge', 'indicator', 'slider', 'chart'];
const widgetsOfScreen = (screen) =>
  KINDS.map((kind, place) => ({
    id: `${kind}${screen}`,
    type: kind,
    label: `${kind} ${screen}`,
    x: place * 160,
    y: 0,
    width: 150,
    height: 90,
    variableName: `${kind}${screen}`,
    min: 0,
    max: 100,
  }));

const ALARMS = ['A1', 'A3', 'A4'].map((name) => ({
  id: name,
  source: 'plc',
  variableName: name,
  severity: 'warning',
  message: `${name} on`,
}));

function twoScreenRequest(bridge) {
  return {
    screens: [0, 1].map((screen) => ({ id: `s${screen}`, name: `Screen ${screen}`, widgets: widgetsOfScreen(screen) })),
    plcIp: bridge.host,
    alarms: ALARMS,
  };
}

// Frame k of a burst of `frames`: every widget's variable changes. A1 drops
// to 0 for frame 100 only, A4 rises at frame 50 and stays, A3 rises in the
// last frame.
function burstRecords(k, frames) {
  const records = [];
  for (const screen of [0, 1]) {
    records.push(
      { name: `text${screen}`, type: 'DINT', value: k + screen * 1000 },
      { name: `gauge${screen}`, type: 'REAL', value: ((k * 3) % 100) + 0.5 },
      { name: `indicator${screen}`, type: 'BOOL', value: k % 2 },
      { name: `slider${screen}`, type: 'REAL', value: (k * 7) % 100 },
      { name: `chart${screen}`, type: 'DINT', value: (k * k + screen) % 97 },
    );
  }
  records.push(
    { name: 'A1', type: 'BOOL', value: k === 100 ? 0 : 1 },
    { name: 'A3', type: 'BOOL', value: k === frames - 1 ? 1 : 0 },
    { name: 'A4', type: 'BOOL', value: k >= 50 ? 1 : 0 },
  );
  return records;
}

// The points a chart draws for its history, as the page computes them.
function chartPoints(data) {
  const low = Math.min(...data);
  const range = Math.max(...data) - low || 1;
  const last = data.length - 1;
  return data
    .map((value, i) => `${((i / last) * 200).toFixed(1)},${(80 - ((value - low) / range) * 76 - 2).toFixed(1)}`)
    .join(' ');
}

// What a person sees of the widgets of one screen after the frames up to k.
function expectedScreen(screen, k) {
  const value = (name) => burstRecords(k, Infinity).find((record) => record.name === `${name}${screen}`).value;
  const history = [];
  for (let i = Math.max(0, k - 49); i <= k; i += 1)
    history.push(burstRecords(i, Infinity).find((record) => record.name === `chart${screen}`).value);
  return {
    text: value('text').toFixed(1),
    gauge: value('gauge').toFixed(1),
    lamp: value('indicator') === 1,
    slider: [value('slider').toFixed(1), String(value('slider'))],
    chart: chartPoints(history),
  };
}

// Runs in the page: what the widgets of one screen show.
function shownScreen(screen) {
  const root = document.getElementById(`screen-${screen}`);
  const of = (kind) => root.querySelector(`[data-bind="${kind}${screen}"]`);
  return {
    text: of('text').querySelector('.widget-value').textContent,
    gauge: of('gauge').querySelector('text').textContent,
    lamp: of('indicator').querySelector('.indicator-light').style.boxShadow !== 'none',
    slider: [of('slider').querySelector('.widget-value').textContent, of('slider').querySelector('input').value],
    chart: of('chart').querySelector('polyline').getAttribute('points'),
  };
}

// Runs in the page: counts the changes made to each screen's widgets from
// now on (not those of the screen element itself, whose classes and
// attributes say whether it is shown); window.screenChanges() gives them
// and starts again from 0.
function countScreenChanges() {
  const counts = [0, 0];
  const elements = [0, 1].map((screen) => document.getElementById(`screen-${screen}`));
  const note = (screen, records) => {
    counts[screen] += records.filter((record) => record.target !== elements[screen]).length;
  };
  const observers = elements.map((element, screen) => {
    const observer = new MutationObserver((records) => note(screen, records));
    observer.observe(element, { subtree: true, childList: true, characterData: true, attributes: true });
    return observer;
  });
  window.screenChanges = () => {
    observers.forEach((observer, screen) => note(screen, observer.takeRecords()));
    const seen = [...counts];
    counts.fill(0);
    return seen;
  };
}

// Runs in the page: the messages of the alarm rows shown, in order.
const bannerMessages = () =>
  document.getElementById('alarm-banner').style.display === 'block'
    ? [...document.querySelectorAll('#alarm-list > div > span:first-child')].map((cell) => cell.textContent)
    : [];

test("a burst the page cannot keep up with ends on the last frame's values, drawn a few times, with every alarm edge raised", async (t) => {
  const FRAMES = 300;
  const { bridge, page } = await connectedPage(t, browser, { request: twoScreenRequest });
  await recordValues(page, []);
  await page.evaluate(`window.shownScreen = ${shownScreen}`);
  // A1's alarm is raised and acknowledged before the burst: only its drop
  // to 0 in frame 100 can bring it back.
  await sendAndSettle(page, bridge, encodeVarUpdate([{ name: 'A1', type: 'BOOL', value: 1 }]));
  assert.deepEqual(await page.evaluate(bannerMessages), ['A1 on']);
  await page.getByRole('button', { name: 'Ack' }).click();
  assert.deepEqual(await page.evaluate(bannerMessages), []);
  await page.evaluate(countScreenChanges);

  await withMainThreadHeld(page, bridge, async () => {
    for (let k = 0; k < FRAMES; k += 1) bridge.sendUpdate(burstRecords(k, FRAMES));
  });
  const last = expectedScreen(0, FRAMES - 1);
  await waitInPage(
    page,
    (text) => document.querySelector('[data-bind="text0"] .widget-value').textContent === text,
    last.text,
  );
  await sendAndSettle(page, bridge, []);

  assert.deepEqual(await page.evaluate(shownScreen, 0), last);
  const [shownChanges, hiddenChanges] = await page.evaluate(() => window.screenChanges());
  assert.ok(
    shownChanges <= (FRAMES / 10) * KINDS.length,
    `the shown screen changed ${shownChanges} times for ${FRAMES} frames`,
  );
  assert.equal(hiddenChanges, 0, 'the hidden screen changed while hidden');
  assert.deepEqual(await page.evaluate(bannerMessages), ['A4 on', 'A1 on', 'A3 on']);

  assert.deepEqual(
    await page.evaluate((screen) => {
      switchScreen(screen);
      return window.shownScreen(screen);
    }, 1),
    expectedScreen(1, FRAMES - 1),
  );
});

test('messages queued behind a busy page show the time since the one before once per draw, not once per message', async (t) => {
  const MESSAGES = 100;
  const { bridge, page } = await connectedPage(t, browser, { request: twoScreenRequest });
  await recordValues(page, []);
  await page.evaluate(() => {
    const writes = [];
    const observer = new MutationObserver((records) => writes.push(...records));
    observer.observe(document.getElementById('updateRate'), { childList: true, characterData: true, subtree: true });
    window.updateRateWrites = () => writes.concat(observer.takeRecords()).length;
  });
  await withMainThreadHeld(page, bridge, async () => {
    for (let k = 0; k < MESSAGES; k += 1) bridge.sendUpdate(burstRecords(k, MESSAGES));
  });
  await sendAndSettle(page, bridge, []);
  const writes = await page.evaluate(() => window.updateRateWrites());
  assert.ok(
    writes >= 1 && writes <= MESSAGES / 10,
    `the time since the last message was written ${writes} times for ${MESSAGES} messages`,
  );
  assert.match(await page.locator('#updateRate').textContent(), /^\d+ ms$/);
});

test('a hidden screen is left alone while values stream, and shows their newest values and whole chart histories the moment it is shown', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, { request: twoScreenRequest });
  await recordValues(page, []);
  await page.evaluate(`window.shownScreen = ${shownScreen}`);
  await page.evaluate(countScreenChanges);
  // Frames at the bridge's own pace: more than a chart's 50 points.
  const stream = async (from, to) => {
    for (let k = from; k < to; k += 1) {
      bridge.sendUpdate(burstRecords(k, Infinity));
      if (k % 10 === 9) await sendAndSettle(page, bridge, []);
    }
    await sendAndSettle(page, bridge, []);
  };
  await stream(0, 80);
  assert.deepEqual(await page.evaluate(shownScreen, 0), expectedScreen(0, 79));
  assert.equal((await page.evaluate(() => window.screenChanges()))[1], 0, 'screen 1 changed while hidden');
  assert.deepEqual(
    await page.evaluate((screen) => {
      switchScreen(screen);
      return window.shownScreen(screen);
    }, 1),
    expectedScreen(1, 79),
  );

  await stream(80, 150);
  assert.equal((await page.evaluate(() => window.screenChanges()))[0], 0, 'screen 0 changed while hidden');
  await page.locator('.nav-btn', { hasText: 'Screen 0' }).click();
  assert.deepEqual(await page.evaluate(shownScreen, 0), expectedScreen(0, 149));
});

test('a bridge that closes after a burst on the large page is reconnected to on the usual schedule, not after the burst is drawn', async (t) => {
  const FRAMES = 200;
  const { bridge, page } = await connectedPage(t, browser, {
    request: (opened) => largePageRequest(opened.host, largePageWidgets()),
  });
  const attemptsBefore = bridge.attempts.length;
  const released = await withMainThreadHeld(page, bridge, async () => {
    for (let round = 0; round < FRAMES; round += 1) bridge.sendRaw(frameOfRound(round));
    bridge.closeConnections();
  });
  await bridge.waitForAttempts(attemptsBefore + 1, 30000);
  const waited = bridge.attempts.at(-1).at - released;
  const reconnectDelay = 1000;
  t.diagnostic(`reconnected ${waited} ms after the main thread was free`);
  // Drawing every frame of this burst kept the page from its close for
  // over 20 s; taking them and drawing the newest costs 2 to 4 s here.
  assert.ok(
    waited < reconnectDelay + 11000,
    `the page reconnected ${waited} ms after the burst, ${reconnectDelay} ms being its delay`,
  );
  const lastShown = recordsOfRound(FRAMES - 1)[0].value.toFixed(1);
  await waitInPage(page, (text) => document.querySelector('[data-bind] .widget-value').textContent === text, lastShown);
});

test('a page that gets no animation frames, as a hidden tab, still shows the values by its timer', async (t) => {
  const { bridge, page } = await connectedPage(t, browser, { request: twoScreenRequest });
  await page.evaluate(() => {
    window.requestAnimationFrame = () => 0;
    window.cancelAnimationFrame = () => {};
  });
  for (const k of [0, 1, 2]) {
    bridge.sendUpdate(burstRecords(k, Infinity));
    await waitInPage(
      page,
      (text) => document.querySelector('[data-bind="text0"] .widget-value').textContent === text,
      expectedScreen(0, k).text,
    );
  }
});
