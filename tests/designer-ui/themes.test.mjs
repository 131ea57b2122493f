// The stylesheet as Chromium applies it: both themes switched without a
// reload, the selection and tag-drag outlines, and the grid.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();

function computed(page, selector, properties) {
  return page.$eval(
    selector,
    (element, names) => Object.fromEntries(names.map((name) => [name, getComputedStyle(element).getPropertyValue(name)])),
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
  assert.equal((await computed(page, '.canvas-drop-zone', ['background-size']))['background-size'], '20px 20px, 20px 20px');
  await page.click('button[title="Toggle Grid"]');
  assert.equal((await computed(page, '.canvas-drop-zone', ['background-image']))['background-image'], 'none');
  await page.close();
});
