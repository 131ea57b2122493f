// What the feature tests add to the runtime-page harness: one PLC bridge
// simulator and one browser per test file, pages served over loopback HTTP
// (a reload must find the page again in the same tab, with its
// sessionStorage), each in its own browser context, PIN hashes made by the
// OpenSSL reference, and export requests with the bridge's address.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before } from 'node:test';
import { startPlcBridge } from '../../tools/plc-bridge-sim/bridge.mjs';
import { launchBrowser } from '../browser-support/chromium.mjs';
import { serveOnLoopback } from '../browser-support/loopback-server.mjs';
import { failTestOnPageErrors } from '../browser-support/page-errors.mjs';
import { exportPage, pauseClock } from '../runtime-page/harness.mjs';

export { launchBrowser };

const buildDir =
  process.env.HMI_BUILD_DIR ?? path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build');
const stretchPinTool = path.join(buildDir, 'bin', 'hmi-stretch-pin');

export const SALT = '00112233445566778899aabbccddeeff';

// The bridge (with the given variable table) and the browser a test file
// shares, started before its first test and closed after its last:
// session.bridge and session.browser.
export function useFeatureSession({ variables = [] } = {}) {
  const session = {};
  before(async () => {
    session.bridge = await startPlcBridge({ port: 0, variables });
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.bridge?.close();
  });
  return session;
}

// The hashes of the PINs, in order, as the designer would store them.
export function pinHashes(salt, ...pins) {
  return execFileSync(stretchPinTool, [salt, ...pins], { encoding: 'utf8' })
    .trim()
    .split('\n');
}

// One screen per entry of screens: { name, widgets }.
export function exportRequest(bridge, { screens = [{ name: 'Main', widgets: [] }], ...rest } = {}) {
  return {
    screens: screens.map((screen, i) => ({ id: `s${i}`, backgroundColor: '#1e1e2e', ...screen })),
    plcIp: bridge.host,
    ...rest,
  };
}

async function servePage(t, html) {
  const server = await serveOnLoopback((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(html);
  });
  t.after(server.close);
  return `${server.origin}/`;
}

export function waitForConnected(page) {
  return page.waitForFunction(() => document.getElementById('wsLabel').textContent === 'Connected');
}

// The exported page of the request, loaded in a new context of its own and
// closed when the test ends. With pausedClock the page's timers and Date
// only move when the test advances the clock.
export async function openFeaturePage(t, browser, request, { pausedClock = false, beforeLoad } = {}) {
  const url = await servePage(t, await exportPage(request));
  const context = await browser.newContext();
  t.after(() => context.close());
  if (pausedClock) await pauseClock(context);
  const page = await context.newPage();
  failTestOnPageErrors(t, page);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  return page;
}
