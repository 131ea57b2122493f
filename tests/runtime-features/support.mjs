// What the feature tests add to the runtime-page harness: PIN hashes made by
// the OpenSSL reference, and export requests with the bridge's address.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const stretchPinTool = path.join(root, 'build/bin/hmi-stretch-pin');

export const SALT = '00112233445566778899aabbccddeeff';

// The hashes of the PINs, in order, as the designer would store them.
export function pinHashes(salt, ...pins) {
  return execFileSync(stretchPinTool, [salt, ...pins], { encoding: 'utf8' }).trim().split('\n');
}

export function widget(fields) {
  return {
    id: fields.id ?? fields.label.replace(/\W/g, ''),
    x: 0, y: 0, width: 120, height: 60,
    ...fields,
  };
}

// One screen per entry of screens: { name, widgets }.
export function exportRequest(bridge, { screens = [{ name: 'Main', widgets: [] }], ...rest } = {}) {
  return {
    screens: screens.map((screen, i) => ({ id: `s${i}`, backgroundColor: '#1e1e2e', ...screen })),
    plcIp: bridge.host,
    ...rest,
  };
}

// A fake clock that stands still until the test moves it, so that timer
// tests do not depend on how long the page took to load.
export async function installPausedClock(page) {
  const start = new Date('2026-01-01T08:00:00Z').getTime();
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start + 1000);
}

// --- until the runtime-page harness lands ---
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import { chromium } from 'playwright-core';

export function exportPage(request) {
  const result = spawnSync(path.join(root, 'build/bin/hmi-invoke'), ['export_hmi'], { input: JSON.stringify({ request }), encoding: 'utf8' });
  const answer = JSON.parse(result.stdout);
  if (!('resolve' in answer)) throw new Error(answer.reject);
  return answer.resolve;
}

export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--proxy-server=http://127.0.0.1:9'],
  });
  return {
    // Each page in its own context, so a fake clock stays with its test.
    async newPage() {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.once('close', () => context.close());
      return page;
    },
    close: () => browser.close(),
  };
}

export async function servePage(html) {
  const server = http.createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }) };
}
