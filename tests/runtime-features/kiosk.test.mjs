// The kiosk block in Chromium: the connection-lost overlay and its 30 s
// watchdog against the PLC bridge simulator, Reconnect, full screen and the
// wake lock.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { exportRequest, openFeaturePage, useFeatureSession, waitForConnected } from './support.mjs';

const session = useFeatureSession({ variables: [{ name: 'Level', type: 'DINT', value: 1 }] });

// Full screen and the wake lock are recorded instead of granted.
function recordKioskRequests() {
  window.kioskRequests = [];
  Element.prototype.requestFullscreen = function () {
    window.kioskRequests.push(`fullscreen ${this.tagName}`);
    return Promise.reject(new Error('refused'));
  };
  Object.defineProperty(navigator, 'wakeLock', {
    value: {
      request: (type) => {
        window.kioskRequests.push(`wakeLock ${type}`);
        return Promise.reject(new Error('refused'));
      },
    },
  });
}

async function openKioskPage(t) {
  t.after(() => session.bridge.setMode('accept'));
  return openFeaturePage(t, session.browser, exportRequest(session.bridge, { kioskMode: true }), {
    pausedClock: true,
    beforeLoad: (page) => page.addInitScript(recordKioskRequests),
  });
}

const overlayShown = (page) => page.locator('#connection-lost').evaluate((overlay) => overlay.style.display === 'flex');
const waitForOverlay = (page, shown) =>
  page.waitForFunction(
    (expected) => (document.getElementById('connection-lost').style.display === 'flex') === expected,
    shown,
  );

test('without data for 30 s the overlay covers the page until a connection opens', async (t) => {
  session.bridge.setMode('refuse');
  const page = await openKioskPage(t);
  await page.clock.runFor(29999);
  assert.equal(await overlayShown(page), false);
  await page.clock.runFor(1);
  assert.equal(await overlayShown(page), true);
  session.bridge.setMode('accept');
  await page.clock.runFor(2000);
  await waitForOverlay(page, false);
});

test('data on an open connection re-arms the watchdog but does not hide the overlay', async (t) => {
  const page = await openKioskPage(t);
  await waitForConnected(page);
  await page.clock.runFor(20000);
  session.bridge.sendTable();
  // The paused clock holds back the display frame that shows the time
  // since the last message, so the draw it would run is run here.
  await page.waitForFunction(
    () => {
      if (drawRequest !== null) drawDisplayFrame();
      return document.getElementById('updateRate').textContent === '20000 ms';
    },
    undefined,
    { polling: 50 },
  );
  await page.clock.runFor(20000);
  assert.equal(await overlayShown(page), false);
  await page.clock.runFor(10000);
  assert.equal(await overlayShown(page), true);
  session.bridge.sendTable();
  await page.waitForTimeout(200);
  assert.equal(await overlayShown(page), true);

  // Reconnect on an open connection only hides the overlay.
  const attempts = session.bridge.attempts.length;
  await page.click('#connection-lost button');
  assert.equal(await overlayShown(page), false);
  await page.waitForTimeout(200);
  assert.equal(session.bridge.attempts.length, attempts);
});

test('the full-screen button asks for full screen and the page asks to stay awake', async (t) => {
  const page = await openKioskPage(t);
  const button = page.locator('button[title="Fullscreen"]');
  assert.equal(await button.textContent(), '⛶');
  await button.click();
  assert.deepEqual(await page.evaluate(() => window.kioskRequests), ['wakeLock screen', 'fullscreen HTML']);
});
