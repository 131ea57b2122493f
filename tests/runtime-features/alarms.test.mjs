// The alarm banner in Chromium: PLC alarm rules fed by the PLC bridge
// simulator, acknowledgement, the toggle, and the SCADA client against a
// fake alarm service on loopback.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startFakeScada } from './fake-scada.mjs';
import { widget } from '../runtime-page/harness.mjs';
import { banner, openAlarmPage as openPage, waitForBanner } from './alarm-page.mjs';
import { useFeatureSession } from './support.mjs';

const RULES = [
  { id: 'r1', source: 'plc', variableName: 'Overheat', severity: 'critical', message: 'Motor overheat' },
  { id: 'r2', source: 'plc', variableName: 'LowLevel', severity: 'warning', message: '<b>Tank</b> & "low"' },
  { id: 'r3', source: 'scada', variableName: 'Overheat', severity: 'warning', message: 'Not a PLC rule' },
  { id: 'r4', source: 'plc', variableName: '', severity: 'warning', message: 'No variable' },
];

const session = useFeatureSession();
const openAlarmPage = (t, { alarms = RULES, ...options } = {}) => openPage(t, session, { alarms, ...options });

test('only true and 1 raise a PLC alarm; any other value clears it', async (t) => {
  const page = await openAlarmPage(t);
  const steps = [
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'BOOL', value: true }]), shown: true },
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'DINT', value: 0 }]), shown: false },
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'DINT', value: 1 }]), shown: true },
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'DINT', value: 2 }]), shown: false },
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'REAL', value: 1.0 }]), shown: true },
    { send: () => session.bridge.sendJson({ Overheat: '1' }), shown: false },
    { send: () => session.bridge.sendJson({ Overheat: true }), shown: true },
    { send: () => session.bridge.sendUpdate([{ name: 'Overheat', type: 'REAL', value: 1.5 }]), shown: false },
  ];
  for (const [i, step] of steps.entries()) {
    step.send();
    await waitForBanner(page, step.shown).catch(() =>
      assert.fail(`step ${i}: banner should be ${step.shown ? 'shown' : 'hidden'}`),
    );
  }
  session.bridge.sendUpdate([{ name: 'Overheat', type: 'BOOL', value: true }]);
  await waitForBanner(page, true);
  const shown = await banner(page);
  assert.equal(shown.count, '1 Active Alarm');
  assert.equal(shown.rows.length, 1, 'the scada-source rule on the same variable raises nothing');
  assert.equal(shown.rows[0][0], 'Motor overheat');
  assert.match(shown.rows[0][1], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  assert.equal(shown.rows[0][2], 'Ack');
  const colours = await page.evaluate(() => {
    const row = document.getElementById('alarm-list').firstElementChild;
    return [row.style.backgroundColor, row.style.borderLeftColor];
  });
  assert.deepEqual(colours, ['rgb(127, 29, 29)', 'rgb(220, 38, 38)']);
});

test('rows are plain text, counted, and an acknowledged alarm waits for its variable to clear', async (t) => {
  const page = await openAlarmPage(t, {
    widgets: [widget('text', { id: 'Level', label: 'Level', variableName: 'Level' })],
  });
  assert.equal(await page.locator('#varCount').textContent(), '1 variables bound');

  session.bridge.sendUpdate([
    { name: 'Overheat', type: 'BOOL', value: true },
    { name: 'LowLevel', type: 'BOOL', value: true },
  ]);
  await page.waitForFunction(() => document.getElementById('alarm-count').textContent === '2 Active Alarms');
  const shown = await banner(page);
  assert.deepEqual(
    shown.rows.map((row) => row[0]),
    ['Motor overheat', '<b>Tank</b> & "low"'],
  );
  assert.equal(await page.locator('#alarm-list b').count(), 0);

  await page.locator('#alarm-list button').first().click();
  assert.equal((await banner(page)).count, '1 Active Alarm');
  session.bridge.sendUpdate([{ name: 'Overheat', type: 'BOOL', value: true }]);
  session.bridge.sendUpdate([{ name: 'LowLevel', type: 'BOOL', value: true }]);
  await page.waitForTimeout(200);
  assert.deepEqual(
    (await banner(page)).rows.map((row) => row[0]),
    ['<b>Tank</b> & "low"'],
  );

  session.bridge.sendUpdate([{ name: 'Overheat', type: 'BOOL', value: false }]);
  session.bridge.sendUpdate([{ name: 'Overheat', type: 'BOOL', value: true }]);
  await page.waitForFunction(() => document.getElementById('alarm-count').textContent === '2 Active Alarms');

  // Collapsing keeps the count line and survives rebuilds.
  await page.click('#alarm-toggle');
  assert.equal(await page.locator('#alarm-toggle').textContent(), '▲');
  session.bridge.sendUpdate([{ name: 'LowLevel', type: 'BOOL', value: false }]);
  await page.waitForFunction(() => document.getElementById('alarm-count').textContent === '1 Active Alarm');
  assert.equal(await page.locator('#alarm-list').evaluate((list) => list.style.display), 'none');
  await page.click('#alarm-toggle');
  assert.equal(await page.locator('#alarm-toggle').textContent(), '▼');

  await page.locator('#alarm-list button').first().click();
  assert.equal(await banner(page), null);
});

test("the SCADA service is polled every 5000 ms and acknowledged at the alarm's own path", async (t) => {
  const scada = await startFakeScada({
    alarms: [
      {
        id: 'line/1 ?',
        message: 'Pressure high',
        severity: 'critical',
        timestamp: '2026-01-01T08:00:00Z',
        acknowledged: false,
      },
      { id: 7, message: 'Already seen', severity: 'warning', timestamp: 'x', acknowledged: true },
    ],
  });
  t.after(() => scada.close());
  const page = await openAlarmPage(t, { alarms: [], scadaUrl: scada.url, clock: true });
  await scada.waitFor(() => scada.polls() === 1);
  await waitForBanner(page, true);
  assert.deepEqual(await banner(page), {
    count: '1 Active Alarm',
    rows: [['Pressure high', '2026-01-01T08:00:00Z', 'Ack']],
  });

  await page.clock.runFor(4999);
  await page.waitForTimeout(300);
  assert.equal(scada.polls(), 1);
  await page.clock.runFor(1);
  await scada.waitFor(() => scada.polls() === 2);

  await page.locator('#alarm-list button').click();
  await scada.waitFor(() => scada.polls() === 3);
  assert.deepEqual(
    scada.posts().map((post) => [post.path, post.body]),
    [['/api/v1/alarms/line%2F1%20%3F/acknowledge', '']],
  );
  await waitForBanner(page, false);

  // A broken answer keeps what is shown; an answer without a list clears it.
  scada.setAnswer({
    alarms: [{ id: 'a', message: 'Valve stuck', severity: 'warning', timestamp: 't', acknowledged: 0 }],
  });
  await page.clock.runFor(5000);
  await waitForBanner(page, true);
  scada.setAnswer('not json');
  await page.clock.runFor(5000);
  await scada.waitFor(() => scada.polls() === 5);
  await page.waitForTimeout(200);
  assert.equal((await banner(page)).rows[0][0], 'Valve stuck');
  scada.setAnswer({});
  await page.clock.runFor(5000);
  await waitForBanner(page, false);
});

test("an acknowledgement goes to its own alarm's path, or nowhere", async (t) => {
  const cases = [
    { id: '..', path: null },
    { id: '.', path: null },
    { id: 'a/b', path: '/api/v1/alarms/a%2Fb/acknowledge' },
    { id: '\u00e9\u4e2d', path: '/api/v1/alarms/%C3%A9%E4%B8%AD/acknowledge' },
    { id: 'pump-7', path: '/api/v1/alarms/pump-7/acknowledge' },
  ];
  const scada = await startFakeScada({
    alarms: cases.map(({ id }) => ({
      id,
      message: `alarm ${id}`,
      severity: 'warning',
      timestamp: 't',
      acknowledged: false,
    })),
  });
  t.after(() => scada.close());
  const page = await openAlarmPage(t, { alarms: [], scadaUrl: scada.url });
  await page.waitForFunction((count) => document.getElementById('alarm-list').children.length === count, cases.length);
  // Each case is acknowledged in turn; a request sent for one with no path
  // of its own would arrive before the next case's.
  for (const { id, path } of cases) {
    const postsBefore = scada.posts().length;
    const row = page.locator('#alarm-list > div', { has: page.getByText(`alarm ${id}`, { exact: true }) });
    await row.getByRole('button', { name: 'Ack' }).click();
    if (path !== null) await scada.waitFor(() => scada.posts().length > postsBefore);
  }
  await page.waitForTimeout(300);
  assert.deepEqual(
    scada.posts().map((post) => post.path),
    cases.map(({ path }) => path).filter((path) => path !== null),
  );
});

test('a refused SCADA address is never polled', async (t) => {
  const scada = await startFakeScada({ alarms: [] });
  t.after(() => scada.close());
  const refused = [
    scada.url.replace('http://', 'HTTP://'),
    scada.url.replace('http://', 'HTTPS://'),
    `${scada.url}/"`,
    `${scada.url}/'`,
    'http://localhost',
    '',
  ];
  for (const scadaUrl of refused) {
    await t.test(JSON.stringify(scadaUrl), async (t) => {
      const requests = [];
      const page = await openAlarmPage(t, { scadaUrl, requests });
      await page.waitForTimeout(300);
      assert.deepEqual(
        requests.filter((url) => url.includes('/api/v1/alarms')),
        [],
      );
      assert.equal(await page.evaluate(() => typeof connectSCADAAlarms), 'undefined');
    });
  }
  assert.equal(scada.requests.length, 0);
});

// Answers a service could send whose fields have no text form: an object
// whose toString is not a function, and a list nested too deep to be
// joined into text.
const NESTED_TOO_DEEP = `${'['.repeat(100000)}${']'.repeat(100000)}`;
const HOSTILE_ANSWERS = [
  {
    name: 'a message that cannot become text',
    body: '{"alarms":[{"id":"m","message":{"toString":0},"severity":"critical","timestamp":"t1"}]}',
    rows: [['', 't1', 'Ack']],
  },
  {
    name: 'a time that cannot become text',
    body: '{"alarms":[{"id":"s","message":"Pressure","severity":"warning","timestamp":{"toString":0}}]}',
    rows: [['Pressure', '', 'Ack']],
  },
  {
    name: 'a message nested too deep',
    body: `{"alarms":[{"id":"n","message":${NESTED_TOO_DEEP},"timestamp":"t3"},{"id":"o","message":"Other","timestamp":7}]}`,
    rows: [
      ['', 't3', 'Ack'],
      ['Other', '7', 'Ack'],
    ],
  },
];

test('no SCADA answer breaks the banner or stops the values of a frame', async (t) => {
  const scada = await startFakeScada();
  t.after(() => scada.close());
  const widgets = [
    widget('text', { id: 'before', label: 'Before', variableName: 'Before' }),
    widget('text', { id: 'after', label: 'After', variableName: 'After' }),
  ];
  const page = await openAlarmPage(t, { alarms: RULES.slice(0, 1), scadaUrl: scada.url, widgets, clock: true });
  for (const [i, { name, body, rows }] of HOSTILE_ANSWERS.entries()) {
    await t.test(name, async () => {
      scada.setAnswer(body);
      await page.clock.runFor(5000);
      await page.waitForFunction((count) => scadaAlarms.length === count, rows.length);
      session.bridge.sendUpdate([
        { name: 'Before', type: 'REAL', value: i + 0.5 },
        { name: 'Overheat', type: 'BOOL', value: true },
        { name: 'After', type: 'REAL', value: i + 10.5 },
      ]);
      // The page's clock stands still: once the frame is taken, one display
      // frame is let pass to draw it.
      await page.waitForFunction(() => drawRequest !== null);
      await page.clock.runFor(20);
      await page
        .waitForFunction(
          (text) => document.querySelector('[data-bind="After"] .widget-value').textContent === text,
          `${i + 10}.5`,
          { timeout: 2000 },
        )
        .catch(() => assert.fail('the record after the alarm variable never reached its widget'));
      assert.equal(await page.locator('[data-bind="Before"] .widget-value').textContent(), `${i}.5`);
      const shown = await banner(page);
      assert.deepEqual(shown.rows, [...rows, [RULES[0].message, shown.rows.at(-1)[1], 'Ack']]);
      assert.equal(shown.count, `${rows.length + 1} Active Alarms`);
    });
  }
});

test('an alarm whose id cannot become text is not acknowledged and does not stop the Ack of another', async (t) => {
  const scada = await startFakeScada();
  scada.setAnswer(
    '{"alarms":[{"id":{"toString":0},"message":"Odd id","timestamp":"t"},{"id":"good","message":"Valve","timestamp":"t"}]}',
  );
  t.after(() => scada.close());
  const page = await openAlarmPage(t, { alarms: [], scadaUrl: scada.url });
  await page.waitForFunction(() => document.getElementById('alarm-count').textContent === '2 Active Alarms');
  await page.locator('#alarm-list button').nth(0).click();
  await page.locator('#alarm-list button').nth(1).click();
  await scada.waitFor(() => scada.posts().length === 1);
  assert.deepEqual(
    scada.posts().map((post) => post.path),
    ['/api/v1/alarms/good/acknowledge'],
  );
});

// Installs in the page a watch over the banner; lookAtRows() then gives
// each row's message and time, whether the page touched it (added it or
// changed anything in it) since the last look, and how many changes the
// banner saw in all.
function watchRows(page) {
  return page.evaluate(() => {
    const list = document.getElementById('alarm-list');
    const touched = new Set();
    let changes = 0;
    const rowOf = (node) => {
      while (node && node.parentNode !== list) node = node.parentNode;
      return node;
    };
    const note = (records) => {
      for (const record of records) {
        changes += 1;
        if (record.target === list) record.addedNodes.forEach((row) => touched.add(row));
        else if (rowOf(record.target)) touched.add(rowOf(record.target));
      }
    };
    const observer = new MutationObserver(note);
    observer.observe(document.getElementById('alarm-banner'), {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });
    window.lookAtRows = () => {
      note(observer.takeRecords());
      const seen = {
        changes,
        rows: [...list.children].map((row) => [
          row.children[0].textContent,
          row.children[1].textContent,
          touched.has(row),
        ]),
      };
      touched.clear();
      changes = 0;
      return seen;
    };
  });
}

test('an answer touches only the rows of the alarms that changed, and an equal answer nothing', async (t) => {
  const alarm = (id, message, { severity = 'warning', timestamp = 't0', acknowledged = false } = {}) => ({
    id,
    message,
    severity,
    timestamp,
    acknowledged,
  });
  const [a, b, c, d] = [alarm('a', 'A'), alarm(2, 'B'), alarm('c', 'C'), alarm('d', 'D')];
  const steps = [
    // The first answer comes while the page loads, before the watch.
    { name: 'the first answer', alarms: [a, b, c, d] },
    { name: 'the same answer', alarms: [a, b, c, d], touched: [], unchanged: true },
    {
      name: 'the same alarms written otherwise',
      body: ` { "alarms" : ${JSON.stringify([a, b, c, d], null, 1)} } `,
      touched: [],
      unchanged: true,
    },
    {
      name: 'one new in front, one gone, a message and a time changed',
      alarms: [alarm('e', 'E'), a, alarm(2, 'B2'), alarm('d', 'D', { timestamp: 't1' })],
      touched: ['E', 'B2', 'D'],
    },
    {
      name: 'a severity changed',
      alarms: [
        alarm('e', 'E'),
        alarm('a', 'A', { severity: 'critical' }),
        alarm(2, 'B2'),
        alarm('d', 'D', { timestamp: 't1' }),
      ],
      touched: ['A'],
    },
    {
      name: 'one acknowledged',
      alarms: [
        alarm('e', 'E', { acknowledged: true }),
        alarm('a', 'A', { severity: 'critical' }),
        alarm(2, 'B2'),
        alarm('d', 'D', { timestamp: 't1' }),
      ],
      touched: [],
    },
    {
      name: 'two alarms with one id',
      alarms: [
        alarm('a', 'A', { severity: 'critical' }),
        alarm('a', 'A again', { severity: 'critical' }),
        alarm(2, 'B2'),
        alarm('d', 'D', { timestamp: 't1' }),
      ],
      touched: ['A again'],
    },
  ];
  const scada = await startFakeScada({ alarms: steps[0].alarms });
  t.after(() => scada.close());
  const page = await openAlarmPage(t, { alarms: [], scadaUrl: scada.url, clock: true });
  await watchRows(page);
  for (const [i, step] of steps.entries()) {
    await t.test(step.name, async () => {
      scada.setAnswer(step.body ?? { alarms: step.alarms });
      if (i > 0) await page.clock.runFor(5000);
      await scada.waitFor(() => scada.polls() === i + 1);
      const shown = (step.alarms ?? steps[i - 1].alarms).filter((one) => !one.acknowledged);
      await page.waitForFunction(
        (count) => document.getElementById('alarm-count').textContent === `${count} Active Alarms`,
        shown.length,
      );
      await page.waitForTimeout(200);
      const seen = await page.evaluate(() => window.lookAtRows());
      assert.deepEqual(
        seen.rows.map(([message, time]) => [message, time]),
        shown.map((one) => [one.message, one.timestamp]),
      );
      if (step.touched)
        assert.deepEqual(
          seen.rows.filter(([, , touched]) => touched).map(([message]) => message),
          step.touched,
          'rows touched',
        );
      if (step.unchanged) assert.equal(seen.changes, 0, 'changes in the banner');
    });
  }
  const colours = await page
    .locator('#alarm-list > div')
    .evaluateAll((rows) => rows.map((row) => row.style.backgroundColor));
  assert.deepEqual(colours, ['rgb(127, 29, 29)', 'rgb(127, 29, 29)', 'rgb(120, 53, 15)', 'rgb(120, 53, 15)']);
});
