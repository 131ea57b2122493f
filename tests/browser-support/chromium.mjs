// Debian's Chromium, headless, for every browser test and benchmark. The dead
// proxy on port 9 catches whatever is not loopback (the runtime page's
// default PLC host is a private address no test may reach), and each launch
// starts from a fresh profile.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const EXECUTABLE_PATH = '/usr/bin/chromium';

const ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--proxy-server=http://127.0.0.1:9',
];

// A browser for contexts of their own; Playwright gives the launch a fresh
// temporary --user-data-dir and removes it on close.
export function launchBrowser() {
  return chromium.launch({ executablePath: EXECUTABLE_PATH, headless: true, args: ARGS });
}

// One persistent context in a new profile directory named after
// profilePrefix, which close() removes again.
export async function launchProfileContext(profilePrefix, viewport) {
  const profile = await mkdtemp(join(tmpdir(), profilePrefix));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: EXECUTABLE_PATH,
    headless: true,
    viewport,
    args: ARGS,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
