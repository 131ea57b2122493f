// What the feature tests add to the runtime-page harness: pages served over
// loopback HTTP (a reload must find the page again in the same tab, with its
// sessionStorage), each in its own browser context, PIN hashes made by the
// OpenSSL reference, and export requests with the bridge's address.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import { CLOCK_START, exportPage } from '../runtime-page/harness.mjs';

export { launchBrowser } from '../runtime-page/harness.mjs';

const buildDir = process.env.HMI_BUILD_DIR ?? path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build');
const stretchPinTool = path.join(buildDir, 'bin', 'hmi-stretch-pin');

export const SALT = '00112233445566778899aabbccddeeff';

// The hashes of the PINs, in order, as the designer would store them.
export function pinHashes(salt, ...pins) {
  return execFileSync(stretchPinTool, [salt, ...pins], { encoding: 'utf8' }).trim().split('\n');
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
  const server = http.createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }));
  return `http://127.0.0.1:${server.address().port}/`;
}

// The exported page of the request, loaded in a new context of its own and
// closed when the test ends. With pausedClock the page's timers and Date
// only move when the test advances the clock.
export async function openFeaturePage(t, browser, request, { pausedClock = false, beforeLoad } = {}) {
  const url = await servePage(t, await exportPage(request));
  const context = await browser.newContext();
  t.after(() => context.close());
  if (pausedClock) {
    await context.clock.install({ time: CLOCK_START });
    await context.clock.pauseAt(CLOCK_START);
  }
  const page = await context.newPage();
  // A script error anywhere in the page fails the test that caused it.
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  t.after(() => assert.deepEqual(pageErrors, [], 'errors thrown in the page'));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  return page;
}
