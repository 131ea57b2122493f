// The languages block in Chromium: the default language from the start, the
// selector, fall-backs to the source text, and bound values that survive a
// switch.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { widget } from '../runtime-page/harness.mjs';
import { exportRequest, openFeaturePage, useFeatureSession, waitForConnected } from './support.mjs';

const SCREENS = [
  {
    name: 'Start & <Go>',
    widgets: [
      widget('text', { id: 'greet', label: 'Hello "you"' }),
      widget('text', { id: 'temp', label: 'Temp', variableName: 'Temp' }),
      widget('button', { id: 'run', label: 'Run', variableName: 'Run' }),
      widget('text', { id: 'fish', label: 'Fish &amp; Chips' }),
    ],
  },
  { name: 'Second', widgets: [] },
];
const ALARMS = [{ id: 'hot', source: 'plc', variableName: 'Hot', severity: 'warning', message: 'Overheat' }];
const TRANSLATIONS = {
  de: {
    'Start & <Go>': 'Anfang',
    Second: 'Zweite',
    'Hello "you"': 'Hallo',
    Run: 'Los',
    Temp: 'Temperatur',
    Overheat: 'Überhitzt',
  },
  id: { 'Start & <Go>': 'Mulai', Second: '', 'Hello "you"': 'Halo', Run: 'Jalan', Overheat: 'Terlalu panas' },
};

const session = useFeatureSession();

async function openLanguagePage(t, defaultLanguage) {
  const request = exportRequest(session.bridge, {
    screens: SCREENS,
    alarms: ALARMS,
    translations: TRANSLATIONS,
    defaultLanguage,
  });
  const page = await openFeaturePage(t, session.browser, request);
  await waitForConnected(page);
  return page;
}

function visibleTexts(page) {
  return page.evaluate(() => ({
    nav: [...document.querySelectorAll('.nav-btn')].map((button) => button.textContent),
    greet: document.querySelector(`[data-i18n='Hello "you"']`).textContent,
    temp: document.querySelector('[data-bind="Temp"] .widget-value').textContent,
    run: document.getElementById('btn-run').textContent,
    fish: document.querySelector('[data-i18n="Fish &amp; Chips"]').textContent,
  }));
}

const alarmMessage = (page) => page.locator('#alarm-list span').first().textContent();

test('the default language shows from the start and the selector switches', async (t) => {
  const page = await openLanguagePage(t, 'id');
  const options = await page
    .locator('#lang-select option')
    .evaluateAll((list) => list.map((o) => [o.value, o.textContent, o.hasAttribute('selected')]));
  assert.deepEqual(options.sort(), [
    ['de', 'DE', false],
    ['id', 'ID', true],
  ]);
  assert.equal(await page.locator('#lang-select').inputValue(), 'id');
  assert.deepEqual(await visibleTexts(page), {
    nav: ['Mulai', 'Second'],
    greet: 'Halo',
    temp: '--',
    run: 'Jalan',
    fish: 'Fish & Chips',
  });

  session.bridge.sendUpdate([{ name: 'Temp', type: 'REAL', value: 42 }]);
  await page.waitForFunction(() => document.querySelector('[data-bind="Temp"] .widget-value').textContent === '42.0');
  session.bridge.sendUpdate([{ name: 'Hot', type: 'BOOL', value: true }]);
  await page.waitForFunction(() => document.getElementById('alarm-banner').style.display === 'block');
  assert.equal(await alarmMessage(page), 'Terlalu panas');

  await page.selectOption('#lang-select', 'de');
  assert.deepEqual(await visibleTexts(page), {
    nav: ['Anfang', 'Zweite'],
    greet: 'Hallo',
    temp: '42.0',
    run: 'Los',
    fish: 'Fish & Chips',
  });
  // Alarm rows follow the switch at once, without waiting for the next
  // value or answer.
  assert.equal(await alarmMessage(page), 'Überhitzt');
  // The page's own texts are not translated.
  assert.equal(await page.locator('#alarm-count').textContent(), '1 Active Alarm');
  assert.equal(await page.locator('#alarm-list button').textContent(), 'Ack');
});

test('a default language outside the set selects nothing and shows the source texts', async (t) => {
  const page = await openLanguagePage(t, 'fr');
  assert.equal(await page.locator('#lang-select option[selected]').count(), 0);
  assert.equal(await page.locator('#lang-select').evaluate((select) => select.selectedIndex), -1);
  assert.deepEqual(await visibleTexts(page), {
    nav: ['Start & <Go>', 'Second'],
    greet: 'Hello "you"',
    temp: '--',
    run: 'Run',
    fish: 'Fish & Chips',
  });
});
