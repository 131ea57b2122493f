// The access block in Chromium: PIN hashes from the OpenSSL reference unlock
// the page, wrong PINs count up to the lockout, the counter and the lockout
// outlive a reload, the role runs out, and the controls follow the role.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { widget } from '../runtime-page/harness.mjs';
import { SALT, pinHashes, exportRequest, openFeaturePage, useFeatureSession, waitForConnected } from './support.mjs';

const [OPERATOR_HASH, SUPERVISOR_HASH] = pinHashes(SALT, '1234', '5678');

const WIDGETS = [
  widget('button', { id: 'Start', label: 'Start', variableName: 'Start', dataType: 'BOOL', requiredRole: 'none' }),
  widget('button', { id: 'Jog', label: 'Jog', variableName: 'Jog', dataType: 'BOOL', requiredRole: 'operator' }),
  widget('button', {
    id: 'Reset',
    label: 'Reset',
    variableName: 'Reset',
    dataType: 'BOOL',
    requiredRole: 'supervisor',
  }),
  widget('slider', { id: 'Speed', label: 'Speed', variableName: 'Speed', requiredRole: 'viewer' }),
  widget('slider', { id: 'Feed', label: 'Feed', variableName: 'Feed', requiredRole: 'supervisor' }),
  widget('gauge', { id: 'Pressure', label: 'Pressure', variableName: 'Pressure', requiredRole: 'supervisor' }),
];

const session = useFeatureSession();

async function openAccessPage(t, { access = {}, clock = false } = {}) {
  const request = exportRequest(session.bridge, {
    screens: [{ name: 'Main', widgets: WIDGETS }],
    accessConfig: {
      operatorPinHash: OPERATOR_HASH,
      supervisorPinHash: SUPERVISOR_HASH,
      salt: SALT,
      autoLogoutMinutes: 5,
      ...access,
    },
  });
  return openFeaturePage(t, session.browser, request, { pausedClock: clock });
}

async function pressKeys(page, keys) {
  for (const key of keys) await page.locator('#pin-modal button', { hasText: new RegExp(`^${key}$`) }).click();
}

async function enterPin(page, pin) {
  await page.click('#role-indicator');
  await pressKeys(page, pin);
}

const roleText = (page) => page.locator('#role-indicator').textContent();
const pinMessage = (page) => page.locator('#pin-error').textContent();

// Locked: dimmed and inert for a button or a widget, disabled for a slider.
function controlStates(page) {
  return page.evaluate(() => {
    const locked = (element) => element.style.opacity === '0.5' && element.style.pointerEvents === 'none';
    const widgetOf = (label) => document.querySelector(`[data-i18n="${label}"]`).closest('.widget');
    const buttonOf = (label) => widgetOf(label).querySelector('button');
    return {
      start: locked(buttonOf('Start')),
      jog: locked(buttonOf('Jog')) && locked(widgetOf('Jog')),
      reset: locked(buttonOf('Reset')) && locked(widgetOf('Reset')),
      speed: widgetOf('Speed').querySelector('input[type="range"]').disabled,
      pressure: locked(widgetOf('Pressure')),
    };
  });
}

test('each PIN raises its role and the controls unlock up to that role', async (t) => {
  const cases = [
    { pin: null, role: '🔒 Viewer', locked: { start: true, jog: true, reset: true, speed: true, pressure: true } },
    {
      pin: '1234',
      role: '👤 Operator',
      locked: { start: false, jog: false, reset: true, speed: false, pressure: true },
    },
    {
      pin: '5678',
      role: '👑 Supervisor',
      locked: { start: false, jog: false, reset: false, speed: false, pressure: false },
    },
  ];
  for (const c of cases) {
    await t.test(c.role, async (t) => {
      const page = await openAccessPage(t);
      if (c.pin) {
        await enterPin(page, c.pin);
        await page.waitForFunction(() => document.getElementById('pin-modal').style.display === 'none');
      }
      assert.equal(await roleText(page), c.role);
      assert.deepEqual(await controlStates(page), c.locked);
    });
  }
});

test('a locked button sends nothing and an unlocked one writes its variable', async (t) => {
  const page = await openAccessPage(t);
  await waitForConnected(page);
  session.bridge.clearRecords();
  const box = await page.locator('#btn-Start').boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForTimeout(200);
  assert.equal(session.bridge.forces.length, 0);
  await enterPin(page, '1234');
  await page.waitForFunction(() => document.getElementById('role-indicator').textContent.includes('Operator'));
  await page.locator('#btn-Start').click();
  await session.bridge.waitForForces(1);
  assert.equal(session.bridge.forces[0].name, 'Start');
});

// Every write a control sends before a marker that the page writes itself:
// the socket keeps the order, so once the marker has arrived nothing sent
// earlier is still on its way.
async function namesWrittenBy(page, operate) {
  session.bridge.clearRecords();
  await operate();
  await page.evaluate(() => sendForceVar('marker', 3, 1));
  await session.bridge.waitFor((bridge) => bridge.forces.some((force) => force.name === 'marker'));
  return session.bridge.forces.map((force) => force.name).filter((name) => name !== 'marker');
}

// Moves the focus with Tab round every stop of the page once, from wherever
// it is, pressing the key at each, as someone at the panel's keyboard can.
async function pressAtEveryTabStop(page, key) {
  const visited = new Set();
  for (let presses = 0; presses < 20; presses++) {
    await page.keyboard.press('Tab');
    const stop = await page.evaluate(() => {
      const focused = document.activeElement;
      if (!focused || focused === document.body) return null;
      const widget = focused.closest('.widget');
      return widget ? widget.querySelector('[data-i18n]').getAttribute('data-i18n') : focused.tagName;
    });
    if (visited.has(stop)) return;
    if (stop === null) continue;
    visited.add(stop);
    await page.keyboard.press(key);
  }
}

async function clickEveryButton(page) {
  for (const button of await page.locator('.widget.button button').all()) {
    const box = await button.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

test('a control the role may not operate takes no click and no key', async (t) => {
  const roles = [
    { role: 'viewer', pin: null, buttons: [], sliders: [] },
    { role: 'operator', pin: '1234', buttons: ['Start', 'Jog'], sliders: ['Speed'] },
    { role: 'supervisor', pin: '5678', buttons: ['Start', 'Jog', 'Reset'], sliders: ['Speed', 'Feed'] },
  ];
  const inputs = [
    { input: 'click', operate: clickEveryButton, writes: 'buttons' },
    { input: 'Space', operate: (page) => pressAtEveryTabStop(page, 'Space'), writes: 'buttons' },
    { input: 'Enter', operate: (page) => pressAtEveryTabStop(page, 'Enter'), writes: 'buttons' },
    { input: 'ArrowRight', operate: (page) => pressAtEveryTabStop(page, 'ArrowRight'), writes: 'sliders' },
  ];
  for (const c of roles) {
    await t.test(c.role, async (t) => {
      const page = await openAccessPage(t);
      await waitForConnected(page);
      if (c.pin) {
        await enterPin(page, c.pin);
        await page.waitForFunction(() => document.getElementById('pin-modal').style.display === 'none');
      }
      for (const { input, operate, writes } of inputs) {
        assert.deepEqual((await namesWrittenBy(page, () => operate(page))).sort(), [...c[writes]].sort(), input);
      }
    });
  }
});

test('equal hashes give the supervisor and an empty hash can never be entered', async (t) => {
  const cases = [
    {
      name: 'equal hashes',
      access: { supervisorPinHash: OPERATOR_HASH },
      pin: '1234',
      role: '👑 Supervisor',
      message: '',
    },
    {
      name: 'no PINs at all',
      access: { operatorPinHash: '', supervisorPinHash: '' },
      pin: '1234',
      role: '🔒 Viewer',
      message: 'Wrong PIN (1/3)',
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const page = await openAccessPage(t, { access: c.access });
      await enterPin(page, c.pin);
      assert.equal(await roleText(page), c.role);
      assert.equal(await pinMessage(page), c.message);
    });
  }
});

test('the keypad takes four digits, and backspace on an empty entry does nothing', async (t) => {
  const page = await openAccessPage(t);
  const litDots = () =>
    page.evaluate(
      () =>
        [...document.querySelectorAll('.pin-dot')].filter(
          (dot) => dot.style.background !== 'rgb(68, 68, 68)' && dot.style.background !== '#444',
        ).length,
    );
  await page.click('#role-indicator');
  await pressKeys(page, ['1', '2']);
  assert.equal(await litDots(), 2);
  await pressKeys(page, ['←', '←', '←']);
  assert.equal(await litDots(), 0);
  await pressKeys(page, ['5', '6', '7', '8']);
  assert.equal(await roleText(page), '👑 Supervisor');
  await page.click('#role-indicator');
  await pressKeys(page, ['X']);
  assert.equal(await page.locator('#pin-modal').evaluate((modal) => modal.style.display), 'none');
});

test('three wrong PINs lock the keypad for 30 s, also across a reload in the same tab', async (t) => {
  const page = await openAccessPage(t, { clock: true });
  await enterPin(page, '1234');
  assert.equal(await roleText(page), '👤 Operator');

  await enterPin(page, '0000');
  assert.equal(await pinMessage(page), 'Wrong PIN (1/3)');
  await pressKeys(page, '0000');
  assert.equal(await pinMessage(page), 'Wrong PIN (2/3)');
  await pressKeys(page, '0000');
  assert.equal(await pinMessage(page), '3 wrong attempts. Wait 30s.');
  assert.equal(await roleText(page), '👤 Operator');

  await pressKeys(page, '5');
  assert.equal(await pinMessage(page), 'Locked out. Wait 30s');
  await page.clock.runFor(10500);
  await pressKeys(page, '5');
  assert.equal(await pinMessage(page), 'Locked out. Wait 20s');

  await page.reload();
  assert.equal(await roleText(page), '🔒 Viewer');
  assert.deepEqual(await page.evaluate(() => [sessionStorage.getItem('pinAttempts'), wrongAttempts]), ['3', 3]);
  await enterPin(page, '5678');
  assert.match(await pinMessage(page), /^Locked out\. Wait \d+s$/);
  assert.equal(await roleText(page), '🔒 Viewer');

  // Once the lockout has run out, the next wrong PIN locks again at once.
  await page.clock.runFor(30000);
  await pressKeys(page, '0000');
  assert.equal(await pinMessage(page), '3 wrong attempts. Wait 30s.');
  await page.clock.runFor(30000);
  await pressKeys(page, '5678');
  assert.equal(await roleText(page), '👑 Supervisor');
  assert.equal(await page.evaluate(() => sessionStorage.getItem('pinAttempts')), '0');

  const freshTab = await page.context().newPage();
  await freshTab.goto(page.url());
  await enterPin(freshTab, '0000');
  assert.equal(await pinMessage(freshTab), 'Wrong PIN (1/3)');
});

test('the role returns to viewer after the configured minutes without a click', async (t) => {
  const page = await openAccessPage(t, { access: { autoLogoutMinutes: 2 }, clock: true });
  await enterPin(page, '1234');
  await page.clock.runFor(119000);
  assert.equal(await roleText(page), '👤 Operator');
  await page.mouse.click(900, 500);
  await page.clock.runFor(119000);
  assert.equal(await roleText(page), '👤 Operator');
  await page.clock.runFor(1000);
  assert.equal(await roleText(page), '🔒 Viewer');
  assert.equal((await controlStates(page)).start, true);
});

test('an auto-logout of 0 minutes returns to viewer right after the PIN', async (t) => {
  const page = await openAccessPage(t, { access: { autoLogoutMinutes: 0 } });
  await enterPin(page, '5678');
  await page.waitForFunction(() => document.getElementById('role-indicator').textContent === '🔒 Viewer');
  assert.equal(await page.locator('#pin-modal').evaluate((modal) => modal.style.display), 'none');
});

test('the page digest matches SHA-256 and carries no constant table', async (t) => {
  const { createHash } = await import('node:crypto');
  const page = await openAccessPage(t);
  const html = await page.content();
  for (const constant of ['428a2f98', '1116352408', '6a09e667', '1779033703'])
    assert.equal(html.toLowerCase().includes(constant), false, constant);
  const texts = [0, 3, 55, 56, 63, 64, 65, 119, 120, 300].map((n) => 'a\u00ff'.repeat(n).slice(0, n));
  const digests = await page.evaluate((list) => list.map((text) => sha256Hex(text)), texts);
  digests.forEach((digest, i) =>
    assert.equal(
      digest,
      createHash('sha256').update(Buffer.from(texts[i], 'latin1')).digest('hex'),
      `length ${texts[i].length}`,
    ),
  );
  const emptyDigest = createHash('sha256').digest('hex');
  assert.deepEqual(await page.evaluate(() => [sha256Hex('\u0100'), sha256Hex('12\u20ac4')]), [
    emptyDigest,
    emptyDigest,
  ]);
  // The vectors the designer's digest is checked against too; the page
  // takes a message as a text of one character per byte.
  const { vectors } = JSON.parse(readFileSync(new URL('../vectors/sha256.json', import.meta.url), 'utf8'));
  const messages = vectors.map((vector) =>
    Buffer.from(vector.text ?? vector.hex, vector.text === undefined ? 'hex' : 'utf8')
      .toString('latin1')
      .repeat(vector.repeat ?? 1),
  );
  const vectorDigests = await page.evaluate((list) => list.map((message) => sha256Hex(message)), messages);
  vectors.forEach((vector, i) => assert.equal(vectorDigests[i], vector.sha256, vector.name));
  // The stretch keeps its digests in words between rounds; it must still
  // chain exactly the digests of each 64-character hexadecimal text.
  const stretches = [
    [SALT, '1234'],
    ['', ''],
    ['\u00ff\u00e9', '0000'],
    ['\u20ac', '1234'],
  ];
  for (const [salt, pin] of stretches) {
    // eslint-disable-next-line no-control-regex -- from U+0000 on purpose: any character outside Latin-1
    const bytes = /[^\u0000-\u00ff]/.test(salt + pin) ? '' : salt + pin;
    let stretched = createHash('sha256').update(Buffer.from(bytes, 'latin1')).digest('hex');
    for (let i = 0; i < 5000; i++) stretched = createHash('sha256').update(stretched).digest('hex');
    assert.equal(
      await page.evaluate(([s, p]) => stretchPin(s, p), [salt, pin]),
      stretched,
      JSON.stringify([salt, pin]),
    );
  }
});

// A suspended device or a frozen tab: the wall clock moves on while no
// timer runs. Playwright's setSystemTime does exactly that.
test('a login past its deadline after a gap ends at the first tick or input, and that input does nothing', async (t) => {
  const cases = [
    { name: 'timer tick', act: (page) => page.clock.runFor(1000), writes: [] },
    { name: 'click on a button', act: (page) => page.locator('#btn-Start').click({ force: true }), writes: [] },
    { name: 'Enter on a focused button', act: (page) => page.keyboard.press('Enter'), writes: [] },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const page = await openAccessPage(t, { access: { autoLogoutMinutes: 5 }, clock: true });
      await enterPin(page, '1234');
      assert.equal(await roleText(page), '👤 Operator');
      await page.locator('#btn-Start').focus();
      await page.clock.runFor(60000);
      session.bridge.clearRecords();
      await page.clock.setSystemTime((await page.evaluate(() => Date.now())) + 3600000);
      assert.deepEqual(await namesWrittenBy(page, () => c.act(page)), c.writes);
      assert.equal(await roleText(page), '🔒 Viewer');
      assert.equal((await controlStates(page)).start, true);
    });
  }
});

test('a lockout never lasts longer than its 30 s when the wall clock is set back, also across a reload', async (t) => {
  const cases = [
    { name: 'in the page', reload: false },
    { name: 'after a reload', reload: true },
  ];
  const lockedSeconds = async (page) => {
    await pressKeys(page, '5');
    return Number(/^Locked out\. Wait (\d+)s$/.exec(await pinMessage(page))?.[1]);
  };
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const page = await openAccessPage(t, { clock: true });
      await enterPin(page, '0000');
      await pressKeys(page, '00000000');
      assert.equal(await pinMessage(page), '3 wrong attempts. Wait 30s.');
      await page.clock.runFor(10000);
      await page.clock.setSystemTime((await page.evaluate(() => Date.now())) - 86400000);
      if (c.reload) {
        await page.reload();
        await page.click('#role-indicator');
      }
      assert.equal(await lockedSeconds(page), 20);
      await page.clock.runFor(19000);
      assert.equal(await lockedSeconds(page), 1);
      await page.clock.runFor(1000);
      await pressKeys(page, '5678');
      assert.equal(await roleText(page), '👑 Supervisor');
    });
  }
});
