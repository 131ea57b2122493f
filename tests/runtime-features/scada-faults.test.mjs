// The alarm banner against a sick SCADA service: one that hangs and one
// whose answer never ends. The page must keep polling, acknowledging and
// answering the operator, with its memory flat.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startFakeScada } from './fake-scada.mjs';
import { widget } from '../runtime-page/harness.mjs';
import { banner, openAlarmPage, waitForMessages } from './alarm-page.mjs';
import { useFeatureSession } from './support.mjs';

const session = useFeatureSession();

const POLL_INTERVAL_MS = 5000;
const alarm = (id, message, acknowledged = false) => ({
  id,
  message,
  severity: 'warning',
  timestamp: 't',
  acknowledged,
});
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

test('a hung service holds one poll at a time, and the Ack and the polls reach it at once when it answers again', async (t) => {
  const scada = await startFakeScada({ alarms: [alarm('a', 'Valve stuck')] });
  t.after(() => scada.close());
  const page = await openAlarmPage(t, session, { scadaUrl: scada.url, clock: true });
  await waitForMessages(page, ['Valve stuck']);

  scada.setHung(true);
  for (let interval = 1; interval <= 10; interval += 1) {
    await page.clock.runFor(POLL_INTERVAL_MS);
    await scada
      .waitFor(() => scada.polls() === 1 + interval && scada.openPolls() <= 1, 3000)
      .catch(() =>
        assert.fail(
          `hung interval ${interval}: ${scada.polls()} polls reached the service, ${scada.openPolls()} still open`,
        ),
      );
    if (interval === 5) {
      // The operator presses Ack again while the first is unanswered.
      await page.getByRole('button', { name: 'Ack' }).click();
      await scada
        .waitFor(() => scada.posts().length === 1, 3000)
        .catch(() => assert.fail('the Ack waited behind the hung polls'));
      await page.getByRole('button', { name: 'Ack' }).click();
    }
  }

  scada.setHung(false);
  scada.setAnswer({ alarms: [alarm('a', 'Valve stuck', true), alarm('b', 'Pump tripped')] });
  const pollsAtRecovery = scada.polls();
  await page.clock.runFor(POLL_INTERVAL_MS);
  await scada
    .waitFor(() => scada.polls() === pollsAtRecovery + 1, 3000)
    .catch(() => assert.fail('no poll reached the service in the first interval after it answered again'));
  await waitForMessages(page, ['Pump tripped']);
  // Nothing given up during the hang comes back later: one poll an
  // interval, and the Ack was sent once.
  for (let interval = 2; interval <= 3; interval += 1) {
    await page.clock.runFor(POLL_INTERVAL_MS);
    await scada.waitFor(() => scada.polls() === pollsAtRecovery + interval, 3000);
  }
  await page.waitForTimeout(500);
  assert.equal(scada.polls(), pollsAtRecovery + 3);
  assert.deepEqual(
    scada.posts().map((post) => post.path),
    ['/api/v1/alarms/a/acknowledge'],
  );
});

// What the page's script holds: its heap and the buffers behind its
// typed arrays, in bytes.
async function scriptMemory(pageSession) {
  const { usedSize, backingStorageSize = 0 } = await pageSession.send('Runtime.getHeapUsage');
  return usedSize + backingStorageSize;
}

// The page reads no answer past 16 MiB; the connection itself may hold a
// few MiB more that the service has sent and the page not yet taken.
const ANSWER_BOUND = 16 * 2 ** 20;
const CONNECTION_SLACK = 16 * 2 ** 20;
const SCRIPT_MEMORY_LIMIT = 64 * 2 ** 20;
const ENDLESS_FOR_MS = 30000;

test('an answer without an end is dropped past its bound: the page answers, holds little and keeps its banner', async (t) => {
  const scada = await startFakeScada({ alarms: [alarm('a', 'Valve stuck')] });
  t.after(() => scada.close());
  const level = widget('text', { id: 'level', label: 'Level', variableName: 'Level' });
  const page = await openAlarmPage(t, session, { scadaUrl: scada.url, widgets: [level] });
  await waitForMessages(page, ['Valve stuck']);
  const shownBefore = await banner(page);
  const pageSession = await page.context().newCDPSession(page);

  scada.setEndless(true);
  const pollsBefore = scada.polls();
  const started = Date.now();
  for (let second = 1; Date.now() - started < ENDLESS_FOR_MS; second += 1) {
    await sleep(1000);
    session.bridge.sendUpdate([{ name: 'Level', type: 'REAL', value: second + 0.5 }]);
    await page
      .waitForFunction(
        (text) => document.querySelector('[data-bind="Level"] .widget-value').textContent === text,
        `${second}.5`,
        { timeout: 5000 },
      )
      .catch(() => assert.fail(`after ${second} s the page no longer showed the PLC's values`));
    const read = scada.mostEndlessBytes();
    assert.ok(
      read <= ANSWER_BOUND + CONNECTION_SLACK,
      `after ${second} s the page had read ${(read / 2 ** 20).toFixed(0)} MiB of one endless answer`,
    );
    const held = await scriptMemory(pageSession);
    assert.ok(
      held < SCRIPT_MEMORY_LIMIT,
      `after ${second} s the page's script held ${(held / 2 ** 20).toFixed(0)} MiB`,
    );
  }
  assert.ok(scada.polls() - pollsBefore >= 5, `the page kept polling: ${scada.polls() - pollsBefore} polls in 30 s`);
  assert.deepEqual(await banner(page), shownBefore);

  scada.setEndless(false);
  scada.setAnswer({ alarms: [alarm('b', 'Pump tripped')] });
  await waitForMessages(page, ['Pump tripped'], POLL_INTERVAL_MS + 3000);
});
