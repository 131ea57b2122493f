// Variable names, alarm ids, translation keys and language codes that are
// also member names of every script object bind like any other name: a
// text widget shows the value, a button writes 1 at its first press, an
// alarm rule raises its alarm, and a language shows its translations.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { widget } from '../runtime-page/harness.mjs';
import { exportRequest, openFeaturePage, useFeatureSession, waitForConnected } from './support.mjs';

const NAMES = ['constructor', 'toString', '__proto__', 'hasOwnProperty'];

const session = useFeatureSession();

// Each name is a language whose translation of every button label (the
// names again) is that label followed by "@" and the language.
const translations = Object.fromEntries(
  NAMES.map((language) => [language, Object.fromEntries(NAMES.map((label) => [label, `${label}@${language}`]))]),
);

function namesRequest() {
  return exportRequest(session.bridge, {
    screens: [
      {
        name: 'Main',
        widgets: NAMES.flatMap((name, i) => [
          widget('text', { id: `text${i}`, label: `value of ${name}`, variableName: name }),
          widget('button', { id: `button${i}`, label: name, variableName: name, dataType: 'BOOL' }),
        ]),
      },
    ],
    alarms: NAMES.map((name) => ({
      id: name,
      source: 'plc',
      variableName: name,
      severity: 'warning',
      message: `alarm ${name}`,
    })),
    translations,
    defaultLanguage: 'en',
  });
}

function shownFor(page, name) {
  return page.evaluate(
    (bound) => ({
      value: [...document.querySelectorAll('[data-bind]')]
        .find((element) => element.getAttribute('data-bind') === bound)
        .querySelector('.widget-value').textContent,
      alarms: [...document.querySelectorAll('#alarm-list > div > span:first-child')].map(
        (message) => message.textContent,
      ),
    }),
    name,
  );
}

const buttonLabels = (page) => page.locator('.widget.button button').allTextContents();

test('names of object members bind in widgets, buttons, alarm rules and translations', async (t) => {
  const page = await openFeaturePage(t, session.browser, namesRequest());
  await waitForConnected(page);
  assert.equal(await page.locator('#varCount').textContent(), `${NAMES.length} variables bound`);
  for (const [i, name] of NAMES.entries()) {
    await t.test(name, async () => {
      session.bridge.sendUpdate([{ name, type: 'DINT', value: 1 }]);
      await page.waitForFunction(
        (bound) => document.querySelector(`#alarm-list`).textContent.includes(`alarm ${bound}`),
        name,
      );
      assert.deepEqual(await shownFor(page, name), {
        value: '1.0',
        alarms: NAMES.slice(0, i + 1).map((raised) => `alarm ${raised}`),
      });

      session.bridge.clearRecords();
      await page.locator(`#btn-button${i}`).press('Enter');
      await session.bridge.waitForForces(1);
      assert.deepEqual(
        session.bridge.forces.map(({ name: written, value }) => [written, value]),
        [[name, 1]],
      );

      await page.selectOption('#lang-select', name);
      assert.deepEqual(
        await buttonLabels(page),
        NAMES.map((label) => `${label}@${name}`),
      );
    });
  }
});
