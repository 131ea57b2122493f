// The stylesheet as Chromium applies it: both themes switched without a
// reload, the selection and tag-drag outlines, and the grid.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { setTheme } from './support/scenes.mjs';

const session = useDesignerSession();

function computed(page, selector, properties) {
  return page.$eval(
    selector,
    (element, names) =>
      Object.fromEntries(names.map((name) => [name, getComputedStyle(element).getPropertyValue(name)])),
    properties,
  );
}

test('the theme button switches the toolbar and text colours both ways', async () => {
  const { page } = await openDesigner(session.context, session.baseUrl);
  const themeButton = page.locator('.toolbar .toolbar-btn').first();
  assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
  assert.equal(await themeButton.textContent(), '\u2600');
  assert.deepEqual(await computed(page, '.toolbar', ['background-color', 'color']), {
    'background-color': 'rgb(17, 17, 19)',
    color: 'rgb(228, 228, 231)',
  });
  await themeButton.click();
  assert.equal(await page.getAttribute('html', 'data-theme'), 'light');
  assert.equal(await themeButton.textContent(), '\u263d');
  assert.deepEqual(await computed(page, '.toolbar', ['background-color', 'color']), {
    'background-color': 'rgb(245, 245, 245)',
    color: 'rgb(26, 26, 26)',
  });
  await themeButton.click();
  assert.equal((await computed(page, '.toolbar', ['background-color']))['background-color'], 'rgb(17, 17, 19)');
  await page.close();
});

test('a selected widget has a doubled blue border, a tag drag target a dashed outline, and the grid repeats every 20px', async () => {
  const { page, designer } = await openDesigner(session.context, session.baseUrl);
  await designer.drop('gauge', 100, 100);
  assert.deepEqual(await computed(page, '.canvas-widget', ['border-top-color', 'box-shadow']), {
    'border-top-color': 'rgb(59, 130, 246)',
    'box-shadow': 'rgb(59, 130, 246) 0px 0px 0px 1px',
  });
  await page.$eval('.canvas-widget', (element) => element.classList.add('drag-over-tag'));
  assert.deepEqual(await computed(page, '.canvas-widget', ['outline-style', 'outline-width', 'outline-offset']), {
    'outline-style': 'dashed',
    'outline-width': '2px',
    'outline-offset': '2px',
  });
  assert.equal(
    (await computed(page, '.canvas-drop-zone', ['background-size']))['background-size'],
    '20px 20px, 20px 20px',
  );
  await page.click('button[title="Toggle Grid"]');
  assert.equal((await computed(page, '.canvas-drop-zone', ['background-image']))['background-image'], 'none');
  await page.close();
});

/** Opens every panel that holds a select or a field on a fixed dark background, with a widget of each kind concerned. */
async function showEveryField(page, designer) {
  await designer.drop('slider', 100, 100).drop('gauge', 400, 100);
  for (const title of ['Alarms', 'Access Control', 'Languages'])
    await page.locator('.sidebar-header', { hasText: title }).click();
  await page.getByRole('button', { name: '+ Add', exact: true }).click();
  await page.getByRole('button', { name: '+ Add Language' }).click();
  await page.getByPlaceholder('e.g. "id", "ja", "de"').fill('de');
  await page.getByPlaceholder('e.g. "id", "ja", "de"').press('Enter');
  await page.getByRole('button', { name: '+ Add Language' }).click();
  await page.getByLabel('de: Main Screen').fill('Hauptbild');
}

async function inBothThemes(page, check) {
  const found = {};
  for (const theme of ['dark', 'light']) {
    await setTheme(page, theme);
    found[theme] = await check();
  }
  return found;
}

test('every select shows its chevron in both themes', async () => {
  const { page, designer } = await openDesigner(session.context, session.baseUrl);
  await showEveryField(page, designer);
  const selects = {
    'data type': page.locator('select[title="PLC type used for writes in the exported runtime"]'),
    role: page.locator('.prop-row', { has: page.locator('.prop-label', { hasText: /^Role$/ }) }).locator('select'),
    'alarm variable': page.locator('.alarm-form select').nth(0),
    'alarm severity': page.locator('.alarm-form select').nth(1),
    'default language': page.getByLabel('Default language'),
  };
  const chevrons = await inBothThemes(page, async () => {
    const shown = {};
    for (const [name, select] of Object.entries(selects)) {
      shown[name] = (await select.evaluate((element) => getComputedStyle(element).backgroundImage)).startsWith(
        'url("data:image/svg+xml',
      );
    }
    return shown;
  });
  const all = Object.fromEntries(Object.keys(selects).map((name) => [name, true]));
  assert.deepEqual(chevrons, { dark: all, light: all });
  assert.equal(await page.locator('select').count(), Object.keys(selects).length, 'a select left out of the check');
  await page.close();
});

test('texts on the fixed dark fields and the slider value read at a contrast of at least 4.5 in both themes', async () => {
  const { page, designer } = await openDesigner(session.context, session.baseUrl);
  await showEveryField(page, designer);
  const texts = {
    'operator PIN': '[aria-label="Operator PIN input"]',
    'supervisor PIN': '[aria-label="Supervisor PIN input"]',
    timeout: '[aria-label="Auto-logout minutes"]',
    'default language': 'select[aria-label="Default language"]',
    'new language code': 'input[placeholder=\'e.g. "id", "ja", "de"\']',
    'translation header': '.translation-key-header',
    'filled translation': '[aria-label="de: Main Screen"]',
    'empty translation': '[aria-label="de: Gauge"]',
    'slider value': '.slider-value',
  };
  const contrasts = await inBothThemes(page, async () => {
    const low = [];
    for (const [name, selector] of Object.entries(texts)) {
      const ratio = await page.locator(selector).evaluate((element) => {
        const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
        const luminance = (colour) => {
          const [r, g, b] = channels(colour)
            .slice(0, 3)
            .map((value) => {
              const c = value / 255;
              return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        // The background the text stands on: the nearest box with an opaque one.
        let box = element;
        while (box && channels(getComputedStyle(box).backgroundColor)[3] === 0) box = box.parentElement;
        const [light, dark] = [
          luminance(getComputedStyle(element).color),
          luminance(getComputedStyle(box).backgroundColor),
        ].sort((a, b) => b - a);
        return (light + 0.05) / (dark + 0.05);
      });
      if (ratio < 4.5) low.push(`${name} ${ratio.toFixed(2)}`);
    }
    return low;
  });
  assert.deepEqual(contrasts, { dark: [], light: [] });
  await page.close();
});
