// A PLC bridge that lists variables the designer cannot use, and connections
// that do not come: the designer says why, lets the user stop its retries,
// and keeps every panel working. The page's clock is Playwright's, so the
// retry schedule passes without waiting for it.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { FakeShell } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const ADDRESS = 'input[placeholder="192.168.1.100"]';

let bridge;
before(async () => {
  if (!plcBridgeMissing) bridge = await startPlcBridge([]);
});
after(() => bridge?.close());
beforeEach(() => {
  bridge?.setMode('accept');
  bridge?.setVariablesAnswer();
});

async function typeAddress(page, address) {
  await page.click(ADDRESS);
  await page.keyboard.press('Control+A');
  if (address === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(address);
}

function connectButton(page) {
  return page.locator('.sidebar-left button', { hasText: /^(Connect|Stop|Disconnect)$/ });
}

describe('a variable list with names that are not texts', { skip: plcBridgeMissing }, () => {
  test('leaves those entries out, and the alarms, tags and drops work with the rest', async () => {
    bridge.setVariablesAnswer({
      body: {
        variables: [
          { name: 42, type: 'BOOL', value: true },
          { name: null, type: 'BOOL', value: false },
          { type: 'BOOL', value: false },
          { name: 'pump_alarm', type: 'BOOL', value: false },
          { name: 'motor_speed', type: 'REAL', value: 1.5 },
        ],
      },
    });
    const { page, designer } = await openDesigner(session.context, session.baseUrl);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row', { hasText: 'motor_speed' }).waitFor();
    assert.deepEqual(await page.locator('.plc-variable-row').evaluateAll((rows) => rows.map((row) => row.title)), [
      'pump_alarm',
      'motor_speed',
    ]);

    await page.locator('.sidebar-header', { hasText: 'Alarms' }).click();
    assert.equal(await page.locator('.region-failure').count(), 0);
    await page.getByRole('button', { name: '+ Add', exact: true }).click();
    assert.deepEqual(await page.locator('.alarm-form select >> nth=0').locator('option').allTextContents(), [
      '-- select variable --',
      'pump_alarm',
    ]);

    await page.locator('.plc-variable-row', { hasText: 'motor_speed' }).click();
    await page.getByRole('button', { name: '+ Add as Tag' }).click();
    assert.deepEqual(await page.locator('.plc-tag-row .tag-name').allTextContents(), ['Motor Speed']);

    await designer
      .drop('gauge', 100, 100)
      .dragOntoWidget('.plc-variable-row[title="motor_speed"]', 0)
      .expectWidget(0, { boundTo: 'motor_speed' });
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('connections that do not come', { skip: plcBridgeMissing }, () => {
  async function onPageClock() {
    const page = await session.context.newPage();
    await page.clock.install();
    await new FakeShell().install(page);
    await page.goto(session.baseUrl);
    await page.locator('.app-layout').waitFor();
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(Date.now() + 1000);
    return { page };
  }

  test('a bridge that refuses says so once, and Stop ends the retries', async () => {
    bridge.setMode('refuse');
    const { page } = await onPageClock();
    const before = bridge.variableRequests;
    await typeAddress(page, bridge.host);
    await connectButton(page).click();
    await page.locator('.toast-error').waitFor();
    assert.equal(await page.textContent('.toast'), `\u2715 Cannot connect to ${bridge.host} (no answer; retrying)`);
    assert.equal(await connectButton(page).textContent(), 'Stop');
    await page.clock.runFor(1000);
    await bridge.waitFor((each) => each.variableRequests === before + 2);

    await connectButton(page).click();
    assert.equal(await connectButton(page).textContent(), 'Connect');
    await page.getByText('Disconnected', { exact: true }).waitFor();
    const requests = bridge.variableRequests;
    await page.clock.runFor(120000);
    assert.equal(bridge.variableRequests, requests);
    await page.close();
  });

  test('Stop ends an attempt whose variable list does not come', async () => {
    bridge.setVariablesAnswer({ hold: true });
    const { page } = await onPageClock();
    const attempts = bridge.attempts.length;
    await typeAddress(page, bridge.host);
    await connectButton(page).click();
    await page.getByText('Connecting...', { exact: true }).waitFor();
    assert.equal(await connectButton(page).textContent(), 'Stop');
    await connectButton(page).click();
    await page.getByText('Disconnected', { exact: true }).waitFor();
    assert.equal(await connectButton(page).textContent(), 'Connect');
    bridge.releaseVariableRequests();
    await page.clock.runFor(60000);
    assert.equal(bridge.attempts.length, attempts);
    assert.equal(await page.locator('.toast').count(), 0);
    await page.close();
  });

  for (const [name, address, message] of [
    [
      'a URL-style address',
      (host) => `http://${host}`,
      (host) => `Cannot connect to http://${host} (not a host or host:port)`,
    ],
    [
      'an address with a path',
      (host) => `${host}/ws/plc`,
      (host) => `Cannot connect to ${host}/ws/plc (not a host or host:port)`,
    ],
    ['an empty address', () => '', () => 'Cannot connect: the PLC address is empty'],
  ]) {
    test(`${name} is refused with the reason, and nothing is tried`, async () => {
      const { page } = await onPageClock();
      const requests = bridge.variableRequests;
      await typeAddress(page, address(bridge.host));
      await connectButton(page).click();
      await page.locator('.toast-error').waitFor();
      assert.equal(await page.textContent('.toast'), `\u2715 ${message(bridge.host)}`);
      assert.equal(await connectButton(page).textContent(), 'Connect');
      await page.clock.runFor(60000);
      assert.equal(bridge.variableRequests, requests);
      await page.close();
    });
  }
});
