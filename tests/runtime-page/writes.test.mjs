// What the page writes back to the PLC bridge: FORCE_VAR bytes on the wire
// from sendForceVar, buttons and sliders, and nothing while not connected.
// Screen switching is here too, as the other thing an operator does.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  connectedPage,
  launchBrowser,
  openRuntimePage,
  requestFor,
  waitForOpen,
  waitInPage,
  widget,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const bytesOf = (text) => [...Buffer.from(text.replace(/\s+/g, ''), 'hex')];

// Writes one last FORCE_VAR and waits for it, so every write the page made
// before has reached the bridge; answers the raw bytes of those before it.
async function writesSoFar(page, bridge) {
  const before = bridge.messages.length;
  await page.evaluate(() => sendForceVar('end', 3, 0));
  await bridge.waitFor(() => bridge.messages.length > before && bridge.messages.at(-1).force?.name === 'end');
  const written = bridge.messages.slice(0, -1).map((message) => message.bytes);
  bridge.clearRecords();
  return written;
}

function setSlider(slider, value) {
  return slider.evaluate((input, text) => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

test('sendForceVar puts the name, the type byte and the value on the wire', async (t) => {
  const { bridge, page } = await connectedPage(t, browser);
  const cases = [
    { args: ['Speed', 4, '12.5'], bytes: '02 0500 5370656564 04 00004841' },
    { args: ['Speed', 3, 12.9], bytes: '02 0500 5370656564 03 0c000000' },
    { args: ['Speed', '4', '12.5'], bytes: '02 0500 5370656564 04 0c000000' },
    { args: ['', 3, -1], bytes: '02 0000 03 ffffffff' },
    { args: ['\u0100\u00e9', 260, 2 ** 32 + 5], bytes: '02 0200 00e9 04 05000000' },
    { args: ['x', undefined, NaN], bytes: '02 0100 78 00 00000000' },
    { args: ['x', 'abc', Infinity], bytes: '02 0100 78 00 00000000' },
    { args: ['x', -3, -7.9], bytes: '02 0100 78 fd f9ffffff' },
  ];
  for (const { args, bytes } of cases) {
    await page.evaluate(([name, type, value]) => sendForceVar(name, type, value), args);
    assert.deepEqual(await writesSoFar(page, bridge), [bytesOf(bytes)], JSON.stringify(args));
  }
});

test('a bound button writes the opposite of the last state the page knows', async (t) => {
  const widgets = [
    widget('button', { id: 'motor', variableName: 'Motor', dataType: 'BOOL' }),
    widget('button', { id: 'count', variableName: 'Count' }),
  ];
  const { bridge, page } = await connectedPage(t, browser, { widgets });
  const motor = page.locator('#btn-motor');
  const steps = [
    { act: () => motor.click(), bytes: '02 0500 4d6f746f72 00 01000000' },
    { act: () => motor.click(), bytes: '02 0500 4d6f746f72 00 00000000' },
    { act: () => bridge.sendUpdate([{ name: 'Motor', type: 0, value: 5 }]), bytes: null },
    { act: () => motor.click(), bytes: '02 0500 4d6f746f72 00 00000000' },
    { act: () => page.locator('#btn-count').click(), bytes: '02 0500 436f756e74 03 01000000' },
  ];
  for (const { act, bytes } of steps) {
    await act();
    if (bytes === null) {
      await waitInPage(page, () => buttonStates.Motor === true);
      continue;
    }
    assert.deepEqual(await writesSoFar(page, bridge), [bytesOf(bytes)]);
  }
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), { Motor: false, Count: true });
});

test('a bound slider writes its value at every input, by its type; unbound controls write nothing', async (t) => {
  const widgets = [
    widget('slider', { id: 'real', variableName: 'Setpoint', dataType: 'real', min: 0, max: 100 }),
    widget('slider', { id: 'int', variableName: 'Steps', dataType: 'INT', min: 0, max: 100 }),
    widget('slider', { id: 'loose', min: 0, max: 100 }),
    widget('button', { id: 'loose' }),
  ];
  const { bridge, page } = await connectedPage(t, browser, { widgets });
  const sliders = page.locator('.widget.slider input');
  await setSlider(sliders.nth(0), '42.5');
  await setSlider(sliders.nth(0), '43');
  await setSlider(sliders.nth(1), '12.9');
  assert.deepEqual(await writesSoFar(page, bridge), [
    bytesOf('02 0800 536574706f696e74 04 00002a42'),
    bytesOf('02 0800 536574706f696e74 04 00002c42'),
    bytesOf('02 0500 5374657073 02 0c000000'),
  ]);

  const box = await sliders.nth(0).boundingBox();
  // Well right of the thumb, which sits at 43 %: a click on the thumb moves nothing.
  await page.mouse.click(box.x + box.width * 0.85, box.y + box.height / 2);
  const [clicked] = await writesSoFar(page, bridge);
  assert.deepEqual(clicked.slice(0, 12), bytesOf('02 0800 536574706f696e74 04'));

  await setSlider(sliders.nth(2), '70');
  await page.locator('#btn-loose').click();
  assert.deepEqual(await writesSoFar(page, bridge), []);
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), {});
});

test('writes while the socket is connecting or closed are dropped, not queued; the button state still moves', async (t) => {
  const widgets = [widget('button', { id: 'motor', variableName: 'Motor', dataType: 'BOOL' })];
  const { bridge, page } = await openRuntimePage(t, browser, { widgets, connectionMode: 'stall' });
  await bridge.waitForAttempts(1);
  await page.locator('#btn-motor').click();
  assert.equal(await page.evaluate(() => buttonStates.Motor), true);

  bridge.setMode('refuse');
  bridge.dropConnections();
  await waitInPage(page, () => ws.readyState === WebSocket.CLOSED);
  await page.locator('#btn-motor').click();
  await page.evaluate(() => sendForceVar('Speed', 4, 1));
  assert.equal(await page.evaluate(() => buttonStates.Motor), false);

  bridge.setMode('accept');
  await bridge.waitForConnections(1);
  await waitForOpen(page);
  assert.deepEqual(await writesSoFar(page, bridge), []);
  await page.locator('#btn-motor').click();
  assert.deepEqual(await writesSoFar(page, bridge), [bytesOf('02 0500 4d6f746f72 00 01000000')]);
});

test('handleButton ignores an empty name and defaults a missing type to BOOL', async (t) => {
  const { bridge, page } = await connectedPage(t, browser);
  await page.evaluate(() => handleButton('', 1, 3));
  await page.evaluate(() => handleButton('Run', 1));
  assert.deepEqual(await writesSoFar(page, bridge), [bytesOf('02 0300 52756e 00 01000000')]);
  assert.deepEqual(await page.evaluate(() => ({ ...buttonStates })), { Run: true });
});

test('the navigation buttons show one screen at a time', async (t) => {
  const request = (bridge) => ({
    ...requestFor(bridge, []),
    screens: ['Overview', 'Pumps', 'Alarms'].map((name) => ({ id: name, name, widgets: [] })),
  });
  const { page } = await openRuntimePage(t, browser, { request });
  const activeOf = () =>
    page.evaluate(() => [
      [...document.querySelectorAll('.screen')].map((screen) => screen.classList.contains('active')),
      [...document.querySelectorAll('.nav-btn')].map((button) => button.classList.contains('active')),
      currentScreen,
    ]);
  await page.locator('.nav-btn', { hasText: 'Alarms' }).click();
  assert.deepEqual(await activeOf(), [[false, false, true], [false, false, true], 2]);
  await page.evaluate(() => switchScreen(3));
  assert.deepEqual(await activeOf(), [[false, false, false], [false, false, false], 3]);
  await page.locator('.nav-btn', { hasText: 'Overview' }).click();
  assert.deepEqual(await activeOf(), [[true, false, false], [true, false, false], 0]);

  // Once faded out, a screen is kept out of rendering; the one switched to
  // comes back in and still fades in.
  const renderedOf = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('.screen')].map((screen) => getComputedStyle(screen).contentVisibility),
    );
  await waitInPage(page, () =>
    [...document.querySelectorAll('.screen')].every(
      (screen, i) => (getComputedStyle(screen).contentVisibility === 'hidden') === (i !== 0),
    ),
  );
  const fading = await page.evaluate(() => {
    switchScreen(1);
    return [
      getComputedStyle(document.getElementById('screen-1')).contentVisibility,
      getComputedStyle(document.getElementById('screen-1')).opacity,
    ];
  });
  assert.deepEqual(fading, ['visible', '0']);
  assert.deepEqual(await renderedOf(), ['visible', 'visible', 'hidden'], 'the screen fading out is still drawn');
  await waitInPage(page, () => getComputedStyle(document.getElementById('screen-0')).contentVisibility === 'hidden');
});
