// The layout shell in Chromium and WebKitGTK: screen tabs, templates, zoom limits, the
// screen colour on the canvas and the leave-page guard.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { chromiumOnly } from './harness/engine.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();

async function fresh() {
  return openDesigner(session.context, session.baseUrl);
}

test('one screen has no close mark; closing another tab removes it without activating it', async () => {
  const { page } = await fresh();
  assert.equal(await page.locator('.screen-tab-close').count(), 0);
  await page.click('text=+ Screen');
  await page.click('text=+ Screen');
  assert.deepEqual(await page.locator('.screen-tab').allTextContents(), ['Main Screenx', 'Screen 2x', 'Screen 3x']);
  assert.equal(await page.textContent('.screen-tab.active'), 'Screen 3x');
  await page.locator('.screen-tab', { hasText: 'Screen 2' }).locator('.screen-tab-close').click();
  assert.deepEqual(await page.locator('.screen-tab').allTextContents(), ['Main Screenx', 'Screen 3x']);
  // The active position stays 2 until it lies past the end, so the last screen stays active.
  assert.equal(await page.textContent('.screen-tab.active'), 'Screen 3x');
  await page.locator('.screen-tab', { hasText: 'Main Screen' }).click();
  assert.equal(await page.textContent('.screen-tab.active'), 'Main Screenx');
  await page.close();
});

test('a template clicked twice adds its widgets twice at the same places and selects the last', async () => {
  const { page, designer } = await fresh();
  await designer
    .openSection('Templates')
    .click('.template-item:has-text("Motor Control")')
    .click('.template-item:has-text("Motor Control")');
  const widgets = await designer.widgets();
  assert.equal(widgets.length, 10);
  assert.deepEqual(
    widgets.slice(5).map(({ x, y }) => [x, y]),
    widgets.slice(0, 5).map(({ x, y }) => [x, y]),
  );
  assert.deepEqual(
    widgets.map((widget) => widget.selected),
    [...Array(9).fill(false), true],
  );
  assert.deepEqual(
    widgets.slice(0, 5).map((widget) => widget.boundTo),
    ['motor_start', 'motor_stop', 'motor_running', 'motor_speed', 'motor_current'],
  );
  await page.close();
});

test('the zoom stops at 25% and 300%', async () => {
  const { page, designer } = await fresh();
  await designer.zoomOut(10);
  assert.equal(await page.textContent('.canvas-toolbar-label'), '25%');
  await page.click('button[title="Reset Zoom"]');
  for (let i = 0; i < 25; i++) await page.click('button[title="Zoom In"]');
  assert.equal(await page.textContent('.canvas-toolbar-label'), '300%');
  const wrapper = await page.locator('.canvas-zoom-wrapper').boundingBox();
  assert.deepEqual([wrapper.width, wrapper.height], [1024 * 3 + 48, 600 * 3 + 48]);
  await page.close();
});

test('a screen whose background is empty shows #1e1e2e on the canvas', async () => {
  const { page } = await fresh();
  await page.locator('input[aria-label="background"]').fill('');
  assert.equal(await page.$eval('.canvas-drop-zone', (zone) => zone.style.backgroundColor), 'rgb(30, 30, 46)');
  await page.locator('input[aria-label="background"]').fill('#ff0000');
  assert.equal(await page.$eval('.canvas-drop-zone', (zone) => zone.style.backgroundColor), 'rgb(255, 0, 0)');
  await page.close();
});

// WebDriver closes a window without the before-unload prompt; in the real
// window the shell answers that prompt itself, which its end-to-end test covers.
test(
  'leaving the page asks only while there are unsaved changes',
  { skip: chromiumOnly('WebDriver closes without the before-unload prompt') },
  async () => {
    const { page } = await fresh();
    const dialogs = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.type());
      void dialog.dismiss();
    });
    // Chromium asks before unloading only a page the user has interacted with.
    await page.click('.canvas-toolbar-label');
    await page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(dialogs, []);

    const second = await fresh();
    const asked = [];
    second.page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      void dialog.accept();
    });
    await second.designer.drop('gauge', 100, 100).clickWidget(0);
    await second.page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(asked, ['beforeunload']);
  },
);
