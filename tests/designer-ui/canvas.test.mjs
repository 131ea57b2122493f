// The canvas editor in Chromium and WebKitGTK: palette drops under zoom and snap, moves and
// handle resizes with their minimum size, selection and undo, bindings by
// drag, and the keyboard shortcuts.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();

async function fresh() {
  return openDesigner(session.context, session.baseUrl);
}

describe('palette drops', () => {
  test('a drop at zoom 0.5 lands at twice the on-screen offset', async () => {
    const { page, designer } = await fresh();
    await designer.zoomOut(5);
    assert.equal(await page.textContent('.canvas-toolbar-label'), '50%');
    await designer.drop('gauge', 100, 200).expectWidget(0, { x: 200, y: 400, width: 120, height: 120, selected: true });
    await page.close();
  });

  // Pointer positions arrive in whole pixels, so fractions such as 14.9 are
  // left to the unit tests of snap; here whole offsets show the rounding.
  for (const [snap, point, expected] of [
    [true, [14, 15], { x: 10, y: 20 }],
    [true, [15, 14], { x: 20, y: 10 }],
    [false, [14, 15], { x: 14, y: 15 }],
  ]) {
    test(`a drop at (${point}) with snap ${snap ? 'on' : 'off'} lands at (${expected.x}, ${expected.y})`, async () => {
      const { page, designer } = await fresh();
      if (!snap) designer.toggleSnap();
      await designer.drop('button', ...point).expectWidget(0, expected);
      await page.close();
    });
  }

  test('a palette item released over a placed widget is added at the drop point', async () => {
    const { page, designer } = await fresh();
    await designer
      .drop('chart', 100, 100)
      .drop('text', 200, 150)
      .expectWidgetCount(2)
      .expectWidget(1, { x: 200, y: 150 });
    assert.equal(await page.locator('.canvas-drop-zone.drag-over').count(), 0);
    await page.close();
  });

  test('a click on a palette item adds nothing, and a tag released on the empty canvas neither', async () => {
    const { page, designer } = await fresh();
    await designer.click('.widget-palette-item >> nth=0').expectWidgetCount(0);
    await page.evaluate(() => {
      const zone = document.querySelector('.canvas-drop-zone');
      const dataTransfer = new DataTransfer();
      dataTransfer.setData('application/tag', '{"plcVariable":"x"}');
      zone.dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer, clientX: 400, clientY: 300 }),
      );
    });
    await designer.expectWidgetCount(0);
    await page.close();
  });
});

describe('moving, resizing and selecting', () => {
  test('a click on a widget selects it and changes nothing: no undo step, no dirty dot', async () => {
    const { page, shell, designer } = await fresh();
    shell.on('plugin:dialog|save', () => '/projects/canvas.thmi').on('save_project_data', () => null);
    await designer.drop('gauge', 100, 100).drop('button', 300, 100);
    await designer.dragWidget(0, 40, 0).expectWidget(0, { x: 140, selected: true });
    await page.click('button[title="Save Project (Cmd+S)"]');
    await page.locator('.toast', { hasText: 'Project saved' }).waitFor();
    await designer.clickWidget(1).expectWidget(1, { selected: true }).expectWidget(0, { selected: false });
    // A press that moves less than the snap step puts the widget where it was.
    await designer.dragWidget(0, 3, 2).expectWidget(0, { x: 140, y: 100, selected: true });
    assert.equal(await page.locator('.dirty-dot').count(), 0);
    const guarded = await page.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(guarded, false);
    // The first undo takes back the move, the last edit.
    await designer.press('Control+z').expectWidget(0, { x: 100 });
    await page.locator('.dirty-dot[title="Unsaved changes"]').waitFor();
    await page.close();
  });

  test('west and north resizes stop at 30 with the opposite edge where it was', async () => {
    const { page, designer } = await fresh();
    designer.toggleSnap();
    await designer
      .drop('gauge', 200, 200)
      .dragHandle(0, 'w', 200, 0)
      .expectWidget(0, { x: 290, width: 30, y: 200, height: 120 });
    await designer.dragHandle(0, 'n', 0, 300).expectWidget(0, { y: 290, height: 30, x: 290, width: 30 });
    await designer.dragHandle(0, 'se', -50, -50).expectWidget(0, { x: 290, y: 290, width: 30, height: 30 });
    await page.close();
  });

  test('an east resize of a widget at x 23 snaps it onto x 20 and keeps the width unsnapped', async () => {
    const { page, designer } = await fresh();
    await designer.toggleSnap().drop('button', 23, 40).toggleSnap();
    await designer.dragHandle(0, 'e', 15, 0).expectWidget(0, { x: 20, y: 40, width: 135 });
    await page.close();
  });

  test('a move at zoom 0.5 moves twice the pointer distance', async () => {
    const { page, designer } = await fresh();
    await designer.zoomOut(5).drop('indicator', 50, 50).dragWidget(0, 30, 10).expectWidget(0, { x: 160, y: 120 });
    await page.close();
  });

  test('a click on the empty drop zone clears the selection', async () => {
    const { page, designer } = await fresh();
    await designer.drop('gauge', 100, 100).expectWidget(0, { selected: true });
    await page.mouse.click(...(await pointInZone(page, 700, 500)));
    await designer.expectWidget(0, { selected: false });
    assert.equal(await page.textContent('.sidebar-right .sidebar-header'), 'Screen Properties');
    await page.close();
  });
});

async function pointInZone(page, x, y) {
  const zone = await page.locator('.canvas-drop-zone').boundingBox();
  return [zone.x + x, zone.y + y];
}

describe('keyboard shortcuts', () => {
  test('Delete in a properties field does nothing, Ctrl+Z there undoes the store', async () => {
    const { page, designer } = await fresh();
    await designer.drop('gauge', 100, 100);
    const label = page.locator('.prop-row', { hasText: 'Label' }).locator('input');
    await label.click();
    await page.keyboard.press('End');
    await page.keyboard.press('Delete');
    await page.keyboard.press('Backspace');
    await designer.expectWidgetCount(1);
    assert.equal(await label.inputValue(), 'Gaug');
    await page.keyboard.press('Control+z');
    // Only the store's undo clears the selection, so the panel turns to the screen.
    assert.equal(await page.textContent('.sidebar-right .sidebar-header'), 'Screen Properties');
    await page.close();
  });

  test('Escape in a widget field clears the selection', async () => {
    const { page, designer } = await fresh();
    await designer.drop('text', 100, 100);
    await page.locator('.prop-row', { hasText: 'Label' }).locator('input').click();
    await designer.press('Escape').expectWidget(0, { selected: false });
    assert.equal(await page.textContent('.sidebar-right .sidebar-header'), 'Screen Properties');
    await page.close();
  });

  test('Delete removes the selected widget; copy and paste put a copy 20 units off, also on another screen', async () => {
    const { page, designer } = await fresh();
    await designer
      .drop('button', 100, 100)
      .press('Control+c')
      .press('Control+v')
      .press('Control+v')
      .expectWidgetCount(3);
    await designer
      .expectWidget(1, { x: 120, y: 120, selected: false })
      .expectWidget(2, { x: 120, y: 120, selected: true });
    await designer.press('Delete').expectWidgetCount(2);
    await designer.click('text=+ Screen').press('Control+v').expectWidgetCount(1).expectWidget(0, { x: 120, y: 120 });
    await designer.press('Control+z').expectWidgetCount(0).press('Control+Shift+z').expectWidgetCount(1);
    await designer.press('Control+z').press('Control+y').expectWidgetCount(1);
    await page.close();
  });

  test('Escape closes the preview first and clears the selection next', async () => {
    const { page, shell, designer } = await fresh();
    shell.on('export_hmi', () => '<!doctype html><title>runtime</title><p id="runtime">Runtime page</p>');
    await designer.drop('gauge', 100, 100).click('button[title="Live Preview"]');
    await page.locator('.preview-modal iframe[title="HMI Live Preview"]').waitFor();
    assert.equal(
      await page.getAttribute('.preview-modal iframe', 'sandbox'),
      'allow-scripts allow-same-origin allow-pointer-lock',
    );
    assert.equal(await page.frameLocator('.preview-modal iframe').locator('#runtime').textContent(), 'Runtime page');
    await designer.press('Escape').expectVisible('.preview-modal', false).expectWidget(0, { selected: true });
    await designer.press('Escape').expectWidget(0, { selected: false });
    await page.close();
  });

  test('a failed preview shows its notification and no overlay', async () => {
    const { page, shell, designer } = await fresh();
    shell.on('export_hmi', () => {
      throw 'invalid args `request` for command `export_hmi`: boom';
    });
    await designer.click('button[title="Live Preview"]');
    await page.locator('.toast.toast-error').waitFor();
    assert.equal(
      await page.textContent('.toast'),
      '\u2715 Preview failed: invalid args `request` for command `export_hmi`: boom',
    );
    await designer.expectVisible('.preview-modal', false).click('.toast').expectVisible('.toast', false);
    await page.close();
  });
});
