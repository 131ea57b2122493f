// Carrying PLC variables onto widgets, and palette items onto the canvas,
// with the browser's own drag and drop as a hand does: released the moment
// the pointer is inside, highlighted on the widget alone while over it, and
// leaving no text selected behind.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();

const VARIABLES = ['Speed', 'Level', 'Running', 'Count', 'Setpoint', 'Trend'].map((name, index) => ({
  name,
  type: index === 2 ? 'BOOL' : 'REAL',
  value: index,
}));

describe('binding by drag', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(VARIABLES);
  });
  after(() => bridge?.close());

  async function connected() {
    const opened = await openDesigner(session.context, session.baseUrl);
    await connectDesigner(opened.page, bridge);
    return opened;
  }

  test('every variable released the moment it enters a widget binds that widget', async () => {
    const { page, designer } = await connected();
    for (let index = 0; index < VARIABLES.length; index++) designer.drop('gauge', 20 + index * 165, 80);
    for (const [index, { name }] of VARIABLES.entries()) designer.carryVariable(name, index).releaseInto(index);
    const bound = (await designer.widgets()).map((widget) => widget.boundTo);
    assert.deepEqual(
      bound,
      VARIABLES.map(({ name }) => name),
    );
    await page.close();
  });

  test('over a widget only the widget is outlined; after the drop nothing is highlighted or selected', async () => {
    const { page, designer } = await connected();
    await designer.drop('chart', 300, 200).carryVariable('Trend', 0);
    assert.deepEqual(await highlights(page), { zone: true, widget: false }, 'over the empty canvas');
    await designer.carryOn(0);
    assert.deepEqual(await highlights(page), { zone: false, widget: true }, 'over the widget');
    await designer.release().expectWidget(0, { boundTo: 'Trend' });
    assert.deepEqual(await highlights(page), { zone: false, widget: false }, 'after the drop');
    assert.equal(await page.evaluate(() => String(window.getSelection())), '');
    await page.close();
  });
});

test('a palette item released the moment it enters the canvas is added there', async () => {
  const { page, designer } = await openDesigner(session.context, session.baseUrl);
  await designer
    .carryPaletteItem('gauge')
    .releaseInCanvas(100, 80)
    .expectWidgetCount(1)
    .expectWidget(0, { x: 100, y: 80 });
  await page.close();
});

async function highlights(page) {
  return {
    zone: (await page.locator('.canvas-drop-zone.drag-over').count()) === 1,
    widget: (await page.locator('.canvas-widget.drag-over-tag').count()) === 1,
  };
}
