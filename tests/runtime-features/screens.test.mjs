// Screens that are not shown in Chromium: their controls take no focus, no
// key and no click, for a page without access control and for a logged-in
// operator, and switching screens moves the focus to the shown one.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { widget } from '../runtime-page/harness.mjs';
import { SALT, pinHashes, exportRequest, openFeaturePage, useFeatureSession, waitForConnected } from './support.mjs';

const [OPERATOR_HASH] = pinHashes(SALT, '1234');

const SCREENS = [
  {
    name: 'Overview',
    widgets: [
      widget('button', { id: 'Start', label: 'Start', variableName: 'Start', dataType: 'BOOL' }),
      widget('slider', { id: 'Speed', label: 'Speed', variableName: 'Speed', min: 0, max: 100 }),
    ],
  },
  {
    name: 'Maintenance',
    widgets: [
      widget('button', { id: 'Purge', label: 'Purge tank', variableName: 'Purge', dataType: 'BOOL' }),
      widget('slider', { id: 'Heater', label: 'Heater', variableName: 'Heater', min: 0, max: 100 }),
    ],
  },
];

const CONTROLS = {
  Overview: { buttons: ['Start'], sliders: ['Speed'] },
  Maintenance: { buttons: ['Purge'], sliders: ['Heater'] },
};

const session = useFeatureSession();

// Every input in turn, each expected to write the named kind of control of
// the shown screen. The slider keys are ordered so that each one moves a
// handle from where the previous ones left it.
const INPUTS = [
  { input: 'click', operate: clickEveryControl, writes: ['buttons', 'sliders'] },
  ...['Enter', 'Space'].map((key) => ({
    input: key,
    operate: (page) => pressAtEveryTabStop(page, key),
    writes: ['buttons'],
  })),
  ...['ArrowRight', 'ArrowUp', 'PageUp', 'End', 'ArrowLeft', 'ArrowDown', 'PageDown', 'Home'].map((key) => ({
    input: key,
    operate: (page) => pressAtEveryTabStop(page, key),
    writes: ['sliders'],
  })),
];

async function namesWrittenBy(page, operate) {
  session.bridge.clearRecords();
  await operate(page);
  await page.evaluate(() => sendForceVar('marker', 3, 1));
  await session.bridge.waitFor((bridge) => bridge.forces.some((force) => force.name === 'marker'));
  return [...new Set(session.bridge.forces.map((force) => force.name).filter((name) => name !== 'marker'))].sort();
}

// Where the focus is: the screen and variable of a control, the screen
// itself, a navigation button, or null on the page body.
function focusedStop(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body) return null;
    const screen = focused.closest('.screen');
    const bound = focused.closest('[data-bind]');
    return {
      screen: screen
        ? document.querySelector(`.nav-btn[data-screen="${screen.id.slice('screen-'.length)}"]`).textContent
        : null,
      control: bound ? bound.getAttribute('data-bind') : null,
      nav: focused.classList.contains('nav-btn'),
      key: `${focused.tagName}#${focused.id}|${focused.textContent}`,
    };
  });
}

// Tabs round every stop of the page once and presses the key at each
// control; a navigation button is left alone, since it would switch screens.
async function pressAtEveryTabStop(page, key) {
  const stops = [];
  for (let presses = 0; presses < 20; presses++) {
    await page.keyboard.press('Tab');
    const stop = await focusedStop(page);
    if (stop === null) continue;
    if (stops.some((seen) => seen.key === stop.key)) return stops;
    stops.push(stop);
    if (!stop.nav) await page.keyboard.press(key);
  }
  return stops;
}

// A click at the centre of every control of every screen, seen or not.
async function clickEveryControl(page) {
  for (const control of await page.locator('.widget.button button, .widget.slider input').all()) {
    const box = await control.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

function expectedWrites(screen, kinds) {
  return kinds.flatMap((kind) => CONTROLS[screen][kind]).sort();
}

test("only the shown screen's controls take the focus and write, whatever the input", async (t) => {
  const cases = [
    { name: 'no access control', access: null },
    {
      name: 'operator logged in',
      access: { operatorPinHash: OPERATOR_HASH, supervisorPinHash: '', salt: SALT, autoLogoutMinutes: 60 },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const request = exportRequest(session.bridge, {
        screens: SCREENS,
        ...(c.access ? { accessConfig: c.access } : {}),
      });
      const page = await openFeaturePage(t, session.browser, request);
      await waitForConnected(page);
      if (c.access) {
        await page.click('#role-indicator');
        for (const digit of '1234')
          await page.locator('#pin-modal button', { hasText: new RegExp(`^${digit}$`) }).click();
        await page.waitForFunction(() => document.getElementById('role-indicator').textContent.includes('Operator'));
      }
      for (const [position, shown] of ['Overview', 'Maintenance'].entries()) {
        if (position > 0) {
          await page.locator('.nav-btn', { hasText: shown }).click();
          assert.equal((await focusedStop(page))?.screen, shown, `the focus moves to ${shown}`);
          await page.keyboard.press('Tab');
          assert.equal(
            (await focusedStop(page))?.control,
            CONTROLS[shown].buttons[0],
            `the first Tab on ${shown} reaches its first control`,
          );
        }
        const stops = await pressAtEveryTabStop(page, 'Shift');
        const controlScreens = stops.filter((stop) => stop.control !== null).map((stop) => stop.screen);
        assert.deepEqual([...new Set(controlScreens)], [shown], `Tab stops with ${shown} shown`);
        for (const { input, operate, writes } of INPUTS) {
          assert.deepEqual(
            await namesWrittenBy(page, operate),
            expectedWrites(shown, writes),
            `${input} with ${shown} shown`,
          );
        }
      }
    });
  }
});
