// The status bar and the connection to the PLC bridge: states, the
// update-rate text, the bound-variable count and the reconnection schedule.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  connectedPage,
  launchBrowser,
  openRuntimePage,
  requestFor,
  textOf,
  waitForOpen,
  waitInPage,
  widget,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

function statusOf(page) {
  return page.evaluate(() => [
    document.getElementById('wsStatus').className,
    document.getElementById('wsLabel').textContent,
  ]);
}

// The close of the last attempt has been handled and the next one is pending.
function waitForPendingReconnect(page) {
  return waitInPage(page, () => ws.readyState === WebSocket.CLOSED && reconnectTimer !== null);
}

test('the status bar shows Connecting..., then Connected, then Disconnected, and counts bound names once', async (t) => {
  const widgets = [
    widget('text', { variableName: 'Level' }),
    widget('gauge', { variableName: 'Level' }),
    widget('indicator', { variableName: 'Pump' }),
    widget('button', { variableName: 'Start' }),
    widget('text'),
  ];
  const { bridge, page, clock } = await openRuntimePage(t, browser, {
    widgets,
    pausedClock: true,
    connectionMode: 'stall',
  });
  assert.equal(await textOf(page, '#varCount'), '2 variables bound');
  await bridge.waitForAttempts(1);
  assert.deepEqual(await statusOf(page), ['status-dot disconnected', 'Connecting...']);

  bridge.setMode('accept');
  bridge.dropConnections();
  await waitForPendingReconnect(page);
  assert.deepEqual(await statusOf(page), ['status-dot disconnected', 'Disconnected']);
  await clock.runFor(1000);
  await waitForOpen(page);
  assert.deepEqual(await statusOf(page), ['status-dot connected', 'Connected']);

  bridge.dropConnections();
  await waitForPendingReconnect(page);
  assert.deepEqual(await statusOf(page), ['status-dot disconnected', 'Disconnected']);
});

test('every message, also one that is ignored, shows the time since the one before', async (t) => {
  const { bridge, page, clock } = await openRuntimePage(t, browser, {
    widgets: [widget('text', { variableName: 'Level' })],
    pausedClock: true,
  });
  await bridge.waitForConnections(1);
  await waitForOpen(page);
  assert.equal(await textOf(page, '#updateRate'), '-- ms');
  const cases = [
    { advance: 1234, send: () => bridge.setValue('Level', 5) },
    { advance: 250, send: () => bridge.sendRaw([0x01, 0x00]) },
    { advance: 0, send: () => bridge.sendRaw([0x02, 0x00, 0x00]) },
    { advance: 40, send: () => bridge.sendText('not json') },
  ];
  for (const { advance, send } of cases) {
    await clock.runFor(advance);
    await page.evaluate(() => {
      document.getElementById('updateRate').textContent = 'waiting';
    });
    send();
    // The paused clock holds back the display frame that shows the time,
    // so the draw it would run is run here.
    const shown = await waitInPage(page, () => {
      if (drawRequest !== null) drawDisplayFrame();
      const text = document.getElementById('updateRate').textContent;
      return text !== 'waiting' && text;
    });
    assert.equal(shown, `${advance} ms`);
  }
  assert.equal(await textOf(page, '.widget-value'), '5.0');
});

test('an unreachable bridge is retried after 1, 2, 4, 8 and 16 s, then every 30 s', async (t) => {
  const { bridge, page, clock } = await openRuntimePage(t, browser, { pausedClock: true, connectionMode: 'refuse' });
  await bridge.waitForAttempts(1);
  for (const [index, delay] of [1000, 2000, 4000, 8000, 16000, 30000, 30000].entries()) {
    await waitForPendingReconnect(page);
    await clock.runFor(delay - 1);
    await sleep(100);
    assert.equal(bridge.attempts.length, index + 1, `no attempt before ${delay} ms`);
    await clock.runFor(1);
    await bridge.waitForAttempts(index + 2);
  }
  assert.deepEqual(await statusOf(page), ['status-dot disconnected', 'Disconnected']);
});

test('a connection that opened and dropped is retried after 1 s again', async (t) => {
  const { bridge, page, clock } = await openRuntimePage(t, browser, { pausedClock: true, connectionMode: 'refuse' });
  for (const delay of [1000, 2000]) {
    await waitForPendingReconnect(page);
    await clock.runFor(delay);
  }
  await bridge.waitForAttempts(3);
  await waitForPendingReconnect(page);
  bridge.setMode('accept');
  await clock.runFor(4000);
  await waitForOpen(page);

  bridge.dropConnections();
  await waitForPendingReconnect(page);
  await clock.runFor(999);
  await sleep(100);
  assert.equal(bridge.attempts.length, 4);
  await clock.runFor(1);
  await waitForOpen(page);
  assert.equal(bridge.attempts.length, 5);
});

test('an address the browser cannot make a socket for is retried on the same schedule without breaking the page', async (t) => {
  const { page, clock } = await openRuntimePage(t, browser, {
    pausedClock: true,
    request: (bridge) => ({
      ...requestFor(bridge, [widget('text', { variableName: 'Level' })]),
      plcIp: '127.0.0.1:1:2',
    }),
  });
  assert.equal(await textOf(page, '#varCount'), '1 variables bound');
  assert.deepEqual(await page.evaluate(() => [ws, reconnectDelay, reconnectTimer !== null]), [null, 2000, true]);
  await clock.runFor(1000);
  assert.deepEqual(await page.evaluate(() => [ws, reconnectDelay]), [null, 4000]);
  assert.deepEqual(await statusOf(page), ['status-dot disconnected', 'Connecting...']);
});

test('the kiosk hooks are called when the page has them: on open, and the watchdog at every message', async (t) => {
  const { bridge, page, clock } = await openRuntimePage(t, browser, { pausedClock: true, connectionMode: 'stall' });
  await bridge.waitForAttempts(1);
  await page.evaluate(() => {
    window.hookCalls = [];
    window.hideConnectionLost = () => window.hookCalls.push('hideConnectionLost');
    window.resetWatchdog = () => window.hookCalls.push('resetWatchdog');
  });
  bridge.setMode('accept');
  bridge.dropConnections();
  await waitForPendingReconnect(page);
  await clock.runFor(1000);
  await waitForOpen(page);
  bridge.sendRaw([0x01, 0x00, 0x00]);
  bridge.sendText('not json');
  await waitInPage(page, () => window.hookCalls.length === 4);
  assert.deepEqual(await page.evaluate(() => window.hookCalls), [
    'hideConnectionLost',
    'resetWatchdog',
    'resetWatchdog',
    'resetWatchdog',
  ]);
});

// Reconnect while the bridge holds the closing connection open: the old
// socket closes only when the browser gives up waiting for the bridge.
test('a socket replaced while closing leaves "Connected" when it closes, unless its successor is open', async (t) => {
  const cases = [
    { successor: 'stall', shownAfterOldClose: ['status-dot disconnected', 'Disconnected'] },
    { successor: 'accept', shownAfterOldClose: ['status-dot connected', 'Connected'] },
  ];
  for (const c of cases) {
    await t.test(`successor ${c.successor}`, async (t) => {
      const { bridge, page } = await connectedPage(t, browser, {
        request: (opened) => requestFor(opened, [], { kioskMode: true }),
      });
      await page.evaluate(() => {
        window.oldSocketClosed = false;
        ws.addEventListener('close', () => {
          window.oldSocketClosed = true;
        });
      });
      bridge.setMode(c.successor);
      bridge.closeAndHold();
      await waitInPage(page, () => ws.readyState === WebSocket.CLOSING);
      assert.deepEqual(await statusOf(page), ['status-dot connected', 'Connected']);

      await page.evaluate(() => showConnectionLost());
      await page.getByRole('button', { name: 'Reconnect' }).press('Enter');
      await bridge.waitForAttempts(2);
      await waitInPage(page, () => window.oldSocketClosed, undefined, 15000);
      assert.deepEqual(await statusOf(page), c.shownAfterOldClose);
      // The successor's own attempt is the only one: the replaced socket
      // scheduled none.
      assert.equal(await page.evaluate(() => reconnectTimer), null);
      assert.equal(bridge.attempts.length, 2);
    });
  }
});
