// WebKitGTK for the designer's tests: WebKitWebDriver on loopback drives
// WebKitGTK's MiniBrowser on a desktop of the test's own. The designer page
// is the same build as in Chromium, served by the test's server.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { WebKitContext } from './context.mjs';
import { startDesktop } from './desktop.mjs';
import { PageHooks } from './pageHooks.mjs';

const DRIVER = process.env.HMI_WEBKIT_DRIVER ?? 'WebKitWebDriver';
const BROWSER = process.env.HMI_WEBKIT_BROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const READY_TIMEOUT_MS = 20_000;

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForDriver(origin, driverProcess) {
  const deadline = Date.now() + READY_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (driverProcess.exitCode !== null) throw new Error(`${DRIVER} ended with ${driverProcess.exitCode}`);
    try {
      if ((await fetch(`${origin}/status`)).ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${DRIVER} did not answer on ${origin}`);
}

/** A WebKit browser whose pages area is viewport; pages load from server. */
export async function launchWebKit(server, viewport) {
  const desktop = await startDesktop({ width: viewport.width + 200, height: viewport.height + 200 });
  const port = await freePort();
  const driverProcess = spawn(DRIVER, [`--port=${port}`, '--host=local'], {
    env: desktop.environment,
    stdio: 'ignore',
  });
  let driver;
  const close = async () => {
    await driver?.quit().catch(() => {});
    driverProcess.kill();
    await desktop.close();
  };
  try {
    const origin = `http://127.0.0.1:${port}`;
    await waitForDriver(origin, driverProcess);
    driver = await WebDriver.createSession(new Executor(new HttpClient(origin)), {
      // The page's prompts wait for the test's answer (prompts.mjs).
      unhandledPromptBehavior: 'ignore',
      'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation'] },
    });
    const hooks = new PageHooks();
    server.use(hooks);
    const context = new WebKitContext(driver, hooks, viewport, await driver.getWindowHandle());
    return { context, close };
  } catch (failure) {
    await close();
    throw failure;
  }
}
