// Connecting to a PLC bridge that takes the variable request and never
// answers it. The page's clock is Playwright's, installed for this file's
// whole browser context, so the test moves through the connect time-out and
// the reconnect delay without waiting for them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { FakeShell } from './harness/fakeShell.mjs';
import { plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();

async function openOnPageClock() {
  const page = await session.context.newPage();
  await page.clock.install();
  await new FakeShell().install(page);
  await page.goto(session.baseUrl);
  await page.locator('.app-layout').waitFor();
  // From here on the page's time moves only when the test moves it.
  await page.clock.pauseAt(Date.now() + 1000);
  return page;
}

describe('a bridge that never lists its variables', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge([{ name: 'tank_level', type: 'DINT', value: 7 }]);
  });
  after(() => bridge?.close());

  test('ends the attempt after the connect time-out with the notice, then reconnects', async () => {
    bridge.setVariablesAnswer({ hold: true });
    const page = await openOnPageClock();
    await page.click('input[placeholder="192.168.1.100"]');
    await page.keyboard.press('Control+A');
    await page.keyboard.type(bridge.host);
    await page.getByRole('button', { name: 'Connect' }).click();
    await bridge.waitFor((each) => each.variableRequests === 1);
    await page.getByText('Connecting...', { exact: true }).waitFor();

    await page.clock.runFor(7999);
    assert.equal(await page.locator('.toast').count(), 0);
    await page.clock.runFor(1);
    await page.locator('.toast-error').waitFor();
    assert.equal(await page.textContent('.toast'), `\u2715 Cannot connect to ${bridge.host} (timeout)`);
    await page.getByText('Disconnected', { exact: true }).waitFor();
    // A retry waits, which the button can stop.
    assert.equal(await page.getByRole('button', { name: 'Stop', exact: true }).isEnabled(), true);
    assert.equal(bridge.attempts.length, 0);

    // The automatic reconnect asks again; this time the bridge answers.
    bridge.setVariablesAnswer();
    await page.clock.runFor(1000);
    await page.getByText('Connected', { exact: true }).waitFor();
    await page.locator('.plc-variable-row', { hasText: 'tank_level' }).waitFor();
    assert.equal(bridge.variableRequests, 2);
    await page.close();
  });
});
