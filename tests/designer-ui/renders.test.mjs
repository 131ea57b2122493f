// How much of the designer redraws: a PLC frame redraws the widgets bound to
// the variables it changed and the variables list, and a widget dragged on a
// crowded screen redraws alone among the widgets.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { FakeShell } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { installRenderCounter, takeRenders } from './support/renderCounter.mjs';

const session = useDesignerSession();

/** The fake shell, with the render counter installed before the page's scripts as well. */
class CountingShell extends FakeShell {
  async install(page) {
    await installRenderCounter(page);
    await super.install(page);
  }
}

function openCountedDesigner() {
  return openDesigner(session.context, session.baseUrl, new CountingShell());
}

function widgetIds(page) {
  return page.$$eval('.canvas-drop-zone > .canvas-widget', (elements) => elements.map((element) => element.dataset.widgetId));
}

const VARIABLES = [
  { name: 'Speed', type: 'REAL', value: 1.5 },
  { name: 'Level', type: 'DINT', value: 10 },
  { name: 'Running', type: 'BOOL', value: false },
  { name: 'Count', type: 'DINT', value: 3 },
  { name: 'Setpoint', type: 'REAL', value: 40 },
  { name: 'Trend', type: 'REAL', value: 2 },
  { name: 'Spare', type: 'DINT', value: 0 },
];

describe('redraws on a PLC frame', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(VARIABLES);
  });
  after(() => bridge?.close());

  test('only the widgets bound to the changed variables and the variables list redraw', async () => {
    const { page, designer } = await openCountedDesigner();
    await connectDesigner(page, bridge);
    const placed = [
      ['gauge', 'Speed'],
      ['button', 'Running'],
      ['indicator', 'Running'],
      ['text', 'Level'],
      ['slider', 'Setpoint'],
      ['chart', 'Trend'],
      ['text', 'Count'],
      ['gauge', null],
    ];
    for (const [index, [type, variable]] of placed.entries()) {
      await designer.drop(type, 20 + (index % 4) * 240, 20 + Math.floor(index / 4) * 260);
      if (variable !== null) {
        await designer.dragOntoWidget(`.plc-variable-row[title="${variable}"]`, index);
      }
    }
    const ids = await widgetIds(page);
    const cases = [
      { changes: { Speed: 2.5 }, redrawn: [0] },
      { changes: { Running: true, Trend: 7, Level: 11 }, redrawn: [1, 2, 3, 5] },
      { changes: { Spare: 9 }, redrawn: [] },
    ];
    for (const { changes, redrawn } of cases) {
      await takeRenders(page);
      const records = Object.entries(changes).map(([name, value]) => ({
        name,
        type: VARIABLES.find((variable) => variable.name === name).type,
        value,
      }));
      bridge.sendUpdate(records);
      const [lastName, lastValue] = Object.entries(changes).at(-1);
      await page.locator(`.plc-variable-row[title="${lastName}"]`, { hasText: String(lastValue) }).waitFor();
      const renders = await takeRenders(page);
      const widgets = [...new Set(renders.filter((name) => name.startsWith('widget ')))].sort();
      const others = renders.filter((name) => !name.startsWith('widget '));
      assert.deepEqual(widgets, redrawn.map((index) => `widget ${ids[index]}`).sort(), JSON.stringify(changes));
      assert.deepEqual(others, [`div "Variables (${VARIABLES.length})"`], JSON.stringify(changes));
    }
    await page.close();
  });
});

test('dragging one of 500 widgets redraws that widget alone among them', async () => {
  const { page, designer } = await openCountedDesigner();
  await page.evaluate((count) => {
    const zone = document.querySelector('.canvas-drop-zone');
    const palette = document.querySelectorAll('.widget-palette-item');
    const box = zone.getBoundingClientRect();
    for (let i = 0; i < count; i++) {
      const dataTransfer = new DataTransfer();
      const from = palette[i % palette.length];
      from.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer }));
      const init = { bubbles: true, cancelable: true, dataTransfer, clientX: box.left + (i % 25) * 40, clientY: box.top + Math.floor(i / 25) * 28 };
      zone.dispatchEvent(new DragEvent('dragover', init));
      zone.dispatchEvent(new DragEvent('drop', init));
      from.dispatchEvent(new DragEvent('dragend', { bubbles: true, dataTransfer }));
    }
  }, 500);
  await designer.expectWidgetCount(500);
  const ids = await widgetIds(page);
  const dragged = ids.at(-1);
  await takeRenders(page);
  await designer.dragWidget(499, 60, 40);
  const renders = await takeRenders(page);
  const widgets = [...new Set(renders.filter((name) => name.startsWith('widget ')))];
  assert.deepEqual(widgets, [`widget ${dragged}`]);
  // The properties panel shows the dragged widget's position, so it follows too.
  assert.deepEqual([...new Set(renders.filter((name) => !name.startsWith('widget ')))], ['properties panel']);
  await page.close();
});
