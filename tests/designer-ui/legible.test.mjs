// What the designer draws must be readable where it is drawn: every text at
// a contrast people can read and every control large enough to hit, in both
// themes; alarm rule names in the narrow sidebar, numbers in the 60px
// fields, an indicator's two labels apart at every size the designer makes,
// and the same curve in every chart of one variable.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { chromiumOnly } from './harness/engine.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { controlFindings, lowContrastTexts } from './support/audit.mjs';
import { dropEveryWidget, fillEverySection, FOUR_VARIABLES, setTheme } from './support/scenes.mjs';

const session = useDesignerSession();

async function fresh() {
  return openDesigner(session.context, session.baseUrl);
}

function section(page, title) {
  return page.locator('.sidebar-header', { hasText: title });
}

test('an alarm rule row in the sidebar shows the first characters of its variable name', async () => {
  const { page } = await fresh();
  await section(page, 'Alarms').click();
  const form = page.locator('.alarm-form');
  for (const [variable, severity, message] of [
    ['Tank_Level_High_alarm', 'critical', 'Level above the overflow mark'],
    ['Pump_Overload_alarm', 'warning', ''],
  ]) {
    await page.getByRole('button', { name: '+ Add', exact: true }).click();
    await form.locator('input[placeholder="Or type variable name..."]').fill(variable);
    await form.locator('select').nth(1).selectOption(severity);
    await form.locator('input[placeholder="Custom message (optional)"]').fill(message);
    await form.getByRole('button', { name: 'Add' }).click();
  }
  // The name's box must hold at least its first four characters as laid out.
  const names = await page.$$eval('.alarm-rule-row', (rows) =>
    rows.map((row) => {
      const name = row.children[1];
      const range = document.createRange();
      range.setStart(name.firstChild, 0);
      range.setEnd(name.firstChild, 4);
      return { title: name.title, shown: name.getBoundingClientRect().width >= range.getBoundingClientRect().width };
    }),
  );
  assert.deepEqual(names, [
    { title: 'Tank_Level_High_alarm', shown: true },
    { title: 'Pump_Overload_alarm', shown: true },
  ]);
  await page.close();
});

/**
 * Whether the field's text fits the room the field gives it: both engines scroll
 * the text of a field that cannot hold it, so with the caret at the end a
 * text that does not fit is scrolled away from its start.
 */
async function numberShownWhole(page, locator, text) {
  await locator.fill(text);
  await locator.press('End');
  return locator.evaluate((field) => field.scrollWidth <= field.clientWidth);
}

test('the 60px number fields show five digits and a sign', async () => {
  const { page, designer } = await fresh();
  await designer.drop('gauge', 100, 100);
  const hidden = [];
  for (const key of ['x', 'y', 'width', 'height', 'min', 'max', 'fontSize']) {
    if (!(await numberShownWhole(page, page.getByLabel(key, { exact: true }), '-12345'))) hidden.push(key);
  }
  await designer.press('Escape');
  const port = page.locator('.prop-row', { has: page.locator('.prop-label', { hasText: /^Port$/ }) }).locator('input');
  if (!(await numberShownWhole(page, port, '65535'))) hidden.push('port');
  assert.deepEqual(hidden, []);
  await page.close();
});

test('a bound indicator keeps its label clear of its variable label at the default size and at every template size', async () => {
  const { page, designer } = await fresh();
  await designer.drop('indicator', 400, 300);
  await page.getByPlaceholder('e.g. motor_speed').fill('pump_running');
  await section(page, 'Templates').click();
  for (const name of ['Motor Control', 'Tank Level', 'Conveyor', 'Temp Control']) {
    await page.locator('.template-item', { hasText: name }).click();
  }
  const overlaps = await page.$$eval('.widget-preview-indicator', (previews) =>
    previews.flatMap((preview) => {
      const label = preview.querySelector('.indicator-label').getBoundingClientRect();
      const variable = preview.querySelector('.widget-var-label').getBoundingClientRect();
      const frame = preview.closest('.canvas-widget').style;
      return label.bottom > variable.top
        ? [`${frame.width} × ${frame.height}: ${label.bottom} over ${variable.top}`]
        : [];
    }),
  );
  assert.equal(await page.locator('.widget-preview-indicator').count(), 11);
  assert.deepEqual(overlaps, []);
  await page.close();
});

describe('every text and every control', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(FOUR_VARIABLES);
  });
  after(() => bridge?.close());

  // WebKitGTK answers getComputedStyle(field, '::placeholder') with the
  // field's own colour, not the placeholder's, so there a placeholder would
  // be measured in the wrong colour.
  const placeholdersUnread = chromiumOnly("a placeholder's colour cannot be read");

  /**
   * What is below the minimums in each theme: texts below their contrast and
   * controls below 24×24 (misfits), and placeholders below their contrast.
   */
  async function misfitsInBothThemes(page) {
    const found = { misfits: {}, placeholders: {} };
    for (const theme of ['dark', 'light']) {
      await setTheme(page, theme);
      // Measured at rest: the pointer off every control, and the colour
      // transitions that a theme switch or a hover starts run to their end.
      await page.mouse.move(1, 1);
      await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished)));
      found.misfits[theme] = {
        texts: await page.evaluate(lowContrastTexts, { measure: ['texts'] }),
        targets: (await page.evaluate(controlFindings, { rootSelector: 'body' })).small,
      };
      found.placeholders[theme] = await page.evaluate(lowContrastTexts, { measure: ['placeholders'] });
    }
    return found;
  }

  const NONE = { dark: { texts: [], targets: [] }, light: { texts: [], targets: [] } };

  test('every visible text reads at 4.5:1 (large text 3:1) and every control is at least 24×24 in both themes', async (t) => {
    const { page, designer } = await fresh();
    await page.setViewportSize({ width: 1280, height: 800 });
    await fillEverySection(page, () => connectDesigner(page, bridge));
    // A second screen shows the tabs' close marks, its empty canvas the hint,
    // and the properties panel the screen view with the deploy and kiosk controls.
    await page.getByRole('button', { name: '+ Screen' }).click();
    const overEmptyCanvas = await misfitsInBothThemes(page);
    assert.deepEqual(overEmptyCanvas.misfits, NONE, 'the screen view over an empty canvas');

    await page.locator('.screen-tab').first().click();
    await dropEveryWidget(page, designer);
    await designer.drop('button', 20, 380).drop('chart', 180, 380);
    const overWidgets = await misfitsInBothThemes(page);
    assert.deepEqual(overWidgets.misfits, NONE, 'the widget view over widgets of every type');

    await t.test('and so does every placeholder of an empty field', { skip: placeholdersUnread }, () => {
      assert.deepEqual(overEmptyCanvas.placeholders, { dark: [], light: [] }, 'the screen view over an empty canvas');
      assert.deepEqual(overWidgets.placeholders, { dark: [], light: [] }, 'the widget view over widgets of every type');
    });
    await page.close();
  });
});

describe('chart previews', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge([{ name: 'Flow_Rate', type: 'REAL', value: 10 }]);
  });
  after(() => bridge?.close());

  test('two charts of one variable draw the same curve from its shared history', async () => {
    const { page, designer } = await fresh();
    await connectDesigner(page, bridge);
    await designer.drop('chart', 10, 10).drop('chart', 400, 10);
    for (const index of [0, 1]) await designer.dragOntoWidget('.plc-variable-row[title="Flow_Rate"]', index);
    for (const value of [12, 9, 15]) {
      bridge.sendUpdate([{ name: 'Flow_Rate', type: 'REAL', value }]);
      await page.locator('.plc-variable-row[title="Flow_Rate"]', { hasText: String(value) }).waitFor();
    }
    const curves = await page.$$eval('.widget-preview-chart polyline', (lines) =>
      lines.map((line) => line.getAttribute('points')),
    );
    assert.equal(curves.length, 2);
    assert.equal(curves[0], curves[1]);
    await page.close();
  });
});
