// What the widgets' binding scripts and handlers do in a real browser. The
// page is the golden file page-widget-behaviour.html, which the C++ golden
// test keeps equal to what the generator writes. Values are delivered the
// way the runtime script delivers them: every callback of a name, in order;
// the widgets show them from the next display frame on.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchProfileContext } from '../../browser-support/chromium.mjs';
import { recordPageErrors } from '../../browser-support/page-errors.mjs';

const pagePath = join(dirname(fileURLToPath(import.meta.url)), '..', 'expected', 'page-widget-behaviour.html');

let browser;

before(async () => {
  browser = await launchProfileContext('hmi-widgets-', { width: 1280, height: 800 });
});

after(() => browser?.close());

async function openPage() {
  const page = await browser.context.newPage();
  const errors = recordPageErrors(page);
  await page.goto(pathToFileURL(pagePath).href);
  // Stand in for the runtime script's write-back functions, recording calls.
  await page.evaluate(() => {
    window.written = [];
    window.handleButton = (...args) => {
      window.written.push(['handleButton', ...args]);
    };
    window.sendForceVar = (...args) => {
      window.written.push(['sendForceVar', ...args]);
    };
  });
  return { page, errors };
}

async function deliver(page, name, ...values) {
  await page.evaluate(
    ([name, values]) => {
      for (const value of values) {
        for (const callback of bindings[name] || []) callback(value);
      }
    },
    [name, values],
  );
  await page.waitForFunction(() => drawRequest === null);
}

const text = (page, selector) => page.locator(selector).first().textContent();

test('text widgets show numbers with one digit and other values as text, every widget of the name', async () => {
  const { page, errors } = await openPage();
  const cases = [
    [42, '42.0'],
    [3.14159, '3.1'],
    [true, 'true'],
    [null, 'null'],
    ['open', 'open'],
  ];
  for (const [value, shown] of cases) {
    await deliver(page, 'temp', value);
    assert.equal(await text(page, '[data-bind="temp"] .widget-value'), shown);
  }
  assert.equal(await page.locator('.widget-value').nth(1).textContent(), 'open');
  await deliver(page, 'say "hi" \\ it\'s', 7);
  assert.equal(await page.locator('.widget-value').nth(2).textContent(), '7.0');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the bound-variable count counts each name once', async () => {
  const { page } = await openPage();
  assert.equal(await page.evaluate(() => varCount), 8);
  assert.equal(await text(page, '#varCount'), '8 variables bound');
  await page.close();
});

test('the gauge fills its arc in three colours and keeps the widget colour for its value', async () => {
  const { page } = await openPage();
  const arc = (id) =>
    page.evaluate((id) => {
      const fill = document.getElementById(id);
      return [Number(fill.style.strokeDashoffset.replace('px', '')), fill.style.stroke];
    }, id);
  const full = 251.32741228718345;
  const green = 'rgb(34, 197, 94)';
  const yellow = 'rgb(234, 179, 8)';
  const red = 'rgb(239, 68, 68)';
  const cases = [
    [79.9, green],
    [80, yellow],
    [94.9, yellow],
    [95, red],
    [150, red],
    [-10, green],
  ];
  for (const [value, colour] of cases) {
    await deliver(page, 'level', value);
    const [offset, stroke] = await arc('gauge-fill-g1');
    assert.equal(stroke, colour, `colour at ${value}`);
    const pct = Math.min(Math.max(value / 100, 0), 1);
    assert.ok(Math.abs(offset - full * (1 - pct)) < 1e-3, `offset at ${value}: ${offset}`);
  }
  assert.equal(await text(page, '#gauge-val-g1'), '-10.0');
  assert.equal(await page.locator('#gauge-val-g1').getAttribute('fill'), '#3b82f6');

  await deliver(page, 'level', 50);
  await deliver(page, 'level', NaN);
  assert.equal(await text(page, '#gauge-val-g1'), 'NaN');
  const [offset, stroke] = await arc('gauge-fill-g1');
  assert.equal(stroke, red);
  assert.ok(Math.abs(offset - full / 2) < 1e-3, 'NaN keeps the arc where it was');
  await deliver(page, 'level', null);
  assert.equal(await text(page, '#gauge-val-g1'), '');

  await deliver(page, 'flat', 50);
  assert.ok(Math.abs((await arc('gauge-fill-g2'))[0] - full) < 1e-3, 'an empty range shows 50 as empty');
  await deliver(page, 'flat', 51);
  assert.equal((await arc('gauge-fill-g2'))[0], 0);
  await page.close();
});

test('charts share one history per name and draw it across the whole width', async () => {
  const { page } = await openPage();
  const points = (id) => page.locator(`#${id}`).getAttribute('points');
  await deliver(page, 'flow', 10);
  assert.equal(await points('chart-line-c1'), '');
  await deliver(page, 'flow', 20);
  // Each chart appends every update once: two charts, so the shared list
  // holds 10, 10, 20, 20 after the first chart's second callback.
  assert.equal(await page.evaluate(() => chartData.flow.length), 4);
  assert.equal(await points('chart-line-c2'), '0.0,78.0 66.7,78.0 133.3,2.0 200.0,2.0');
  await deliver(page, 'flow', true, 'text', null);
  assert.equal(await page.evaluate(() => chartData.flow.length), 4);
  await deliver(page, 'flow', ...Array.from({ length: 30 }, (_, i) => i));
  assert.equal(await page.evaluate(() => chartData.flow.length), 50);
  assert.equal(await page.evaluate(() => chartData.flow[0]), 5);
  await page.close();
});

test('indicators light only for true, 1, "1" and "true", with a glow of their own colour', async () => {
  const { page } = await openPage();
  // The inline style, since the computed one follows the lamp's transition.
  const lamp = (id) =>
    page.evaluate((id) => {
      const style = document.getElementById(id).style;
      return [style.background, style.boxShadow];
    }, id);
  for (const value of [true, 1, 1.0, '1', 'true']) {
    await deliver(page, 'motor.on', false);
    await deliver(page, 'motor.on', value);
    assert.deepEqual(
      await lamp('ind-i1'),
      ['rgb(239, 68, 68)', 'rgba(239, 68, 68, 0.5) 0px 0px 12px 4px'],
      `on for ${value}`,
    );
  }
  for (const value of [false, 0, 2, -1, 'TRUE', 'yes', null]) {
    await deliver(page, 'motor.on', true);
    await deliver(page, 'motor.on', value);
    assert.deepEqual(await lamp('ind-i1'), ['rgb(51, 51, 51)', 'none'], `off for ${value}`);
  }
  await deliver(page, 'lamp3', true);
  const [background] = await lamp('ind-i2');
  assert.equal(background, 'rgb(170, 187, 204)');
  await page.close();
});

test('buttons write the opposite of the last known state; an unbound button writes nothing', async () => {
  const { page } = await openPage();
  await page.click('#btn-b1');
  await page.evaluate(() => {
    buttonStates["it's"] = true;
  });
  await page.click('#btn-b1');
  await page.click('#btn-b2');
  assert.deepEqual(await page.evaluate(() => window.written), [
    ['handleButton', "it's", 1, 0],
    ['handleButton', "it's", 0, 0],
    ['handleButton', '', 1, 3],
  ]);
  await page.close();
});

test('a bound slider sends its value under its name; PLC values move its value text and its handle', async () => {
  const { page } = await openPage();
  const sliders = page.locator('.widget.slider input');
  await sliders.nth(0).fill('7.5');
  await sliders.nth(1).fill('40');
  assert.deepEqual(await page.evaluate(() => window.written), [['sendForceVar', 'sp"eed\\', 4, '7.5']]);

  await deliver(page, 'sp"eed\\', 3);
  const value = page.locator('.widget.slider .widget-value').first();
  assert.equal(await value.textContent(), '3.0');
  assert.equal(await sliders.nth(0).inputValue(), '3');
  await deliver(page, 'sp"eed\\', null);
  assert.equal(await value.textContent(), '');
  await page.close();
});
