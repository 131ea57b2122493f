// How much of the designer redraws: a PLC frame redraws the widgets bound to
// the variables it changed and the rows of those variables, a long variables
// list draws only the rows in view, and a widget dragged on a crowded screen
// redraws alone among the widgets.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { FakeShell } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { countingShellOf, takeRenders } from './support/renderCounter.mjs';

const session = useDesignerSession();

const CountingShell = countingShellOf(FakeShell);

function openCountedDesigner() {
  return openDesigner(session.context, session.baseUrl, new CountingShell());
}

function widgetIds(page) {
  return page.$$eval('.canvas-drop-zone > .canvas-widget', (elements) =>
    elements.map((element) => element.dataset.widgetId),
  );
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

  test('only the widgets bound to the changed variables and the rows of those variables redraw', async () => {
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
      const rows = others.map(
        (name) =>
          VARIABLES.find((variable) => name.startsWith(`div.plc-variable-row "${variable.name}${variable.type}`))
            ?.name ?? name,
      );
      assert.deepEqual(rows.sort(), Object.keys(changes).sort(), JSON.stringify(changes));
    }
    await page.close();
  });
});

describe('a list of a thousand variables', { skip: plcBridgeMissing }, () => {
  const MANY = Array.from({ length: 1000 }, (_, index) => ({
    name: `Station${index}.Value`,
    type: 'REAL',
    value: index,
  }));
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(MANY);
  });
  after(() => bridge?.close());

  /** The variables whose rows are drawn, and whether each is wholly inside the list's view. */
  function drawnRows(page) {
    return page.$$eval('.plc-variable-row', (rows) => {
      const view = rows[0].parentElement.parentElement.getBoundingClientRect();
      return rows.map((row) => {
        const box = row.getBoundingClientRect();
        return { name: row.title, inView: box.top >= view.top && box.bottom <= view.bottom };
      });
    });
  }

  test('draws only the rows in view, and the rows scrolled to when the list scrolls', async () => {
    const { page } = await openCountedDesigner();
    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row[title="Station0.Value"]').waitFor();
    const atTop = await drawnRows(page);
    assert.ok(atTop.length < 30, `${atTop.length} rows drawn`);
    assert.deepEqual(
      atTop
        .filter((row) => row.inView)
        .map((row) => row.name)
        .slice(0, 3),
      ['Station0.Value', 'Station1.Value', 'Station2.Value'],
    );

    const row = await page.locator('.plc-variable-row').first().boundingBox();
    await page.mouse.move(row.x + row.width / 2, row.y + row.height / 2);
    for (let turn = 0; turn < 20; turn++) await page.mouse.wheel(0, 2000);
    await page.locator('.plc-variable-row[title="Station999.Value"]').waitFor();
    const atBottom = await drawnRows(page);
    assert.ok(atBottom.length < 30, `${atBottom.length} rows drawn`);
    assert.ok(atBottom.find((each) => each.name === 'Station999.Value').inView, 'the last row is in view');

    // A frame of every value redraws only the rows drawn.
    await takeRenders(page);
    bridge.sendUpdate(MANY.map((variable) => ({ ...variable, value: variable.value + 0.5 })));
    await page.locator('.plc-variable-row[title="Station999.Value"]', { hasText: '999.5' }).waitFor();
    const redrawn = (await takeRenders(page)).filter((name) => name.startsWith('div.plc-variable-row'));
    assert.equal(redrawn.length, atBottom.length);
    await page.close();
  });
});

test('with Languages open, a letter typed into a translation or a label redraws one row of the table', async () => {
  const { page, designer } = await openCountedDesigner();
  for (const [index, type] of ['gauge', 'button', 'indicator', 'text', 'slider', 'chart'].entries())
    designer.drop(type, 20 + index * 160, 40);
  await designer.openSection('Languages');
  for (const code of ['de', 'fr']) {
    await page.getByRole('button', { name: '+ Add Language' }).click();
    await page.keyboard.type(code);
    await page.keyboard.press('Enter');
  }
  const tableRenders = async () => (await takeRenders(page)).filter((name) => name.includes('.translation-'));

  await page.click('input[aria-label="de: Gauge"]');
  await takeRenders(page);
  await page.keyboard.type('M');
  assert.deepEqual(await tableRenders(), ['div.translation-row "Gauge"'], 'a letter typed into a translation');

  await designer.clickWidget(3);
  await page.locator('.prop-row', { hasText: 'Label' }).locator('input').click();
  await page.keyboard.press('End');
  await takeRenders(page);
  await page.keyboard.type('X');
  // The table follows the new list of texts; of its rows only the new text's row is drawn.
  assert.deepEqual(
    (await tableRenders()).filter((name) => name.startsWith('div.translation-row ')),
    ['div.translation-row "TextX"'],
    'a letter typed into a label',
  );
  await page.close();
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
      const init = {
        bubbles: true,
        cancelable: true,
        dataTransfer,
        clientX: box.left + (i % 25) * 40,
        clientY: box.top + Math.floor(i / 25) * 28,
      };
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
