// The designer as a user sees it: one widget of every type, each bound to a
// live variable of the PLC bridge, shot in the dark and the light theme. The
// pictures are kept in the build folder (designer-screenshots/) for a person
// to look at; the test checks the theme switch recolours the toolbar and the
// texts in place, without loading the page again.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { ENGINE } from './harness/engine.mjs';
import { REPO_ROOT } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const SHOTS = join(process.env.HMI_BUILD_DIR ?? join(REPO_ROOT, 'build'), 'designer-screenshots');
// Each engine keeps its own pictures, so the two runs can be compared.
const shot = (theme) => join(SHOTS, ENGINE === 'webkit' ? `designer-${theme}-webkit.png` : `designer-${theme}.png`);

const BOUND_WIDGETS = [
  { type: 'gauge', variable: 'Motor_Speed', x: 20, y: 20 },
  { type: 'text', variable: 'Tank_Level', x: 280, y: 20 },
  { type: 'indicator', variable: 'Pump_Running', x: 520, y: 20 },
  { type: 'button', variable: 'Pump_Running', x: 720, y: 20 },
  { type: 'slider', variable: 'Setpoint', x: 20, y: 260 },
  { type: 'chart', variable: 'Tank_Level', x: 320, y: 260 },
];

const VARIABLES = [
  { name: 'Motor_Speed', type: 'REAL', value: 1450.5 },
  { name: 'Tank_Level', type: 'REAL', value: 62.5 },
  { name: 'Pump_Running', type: 'BOOL', value: true },
  { name: 'Setpoint', type: 'DINT', value: 40 },
];

function colours(page) {
  return page.evaluate(() => {
    const of = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      toolbarBackground: of('.toolbar').backgroundColor,
      toolbarText: of('.toolbar').color,
      pageText: of('.app-layout').color,
      sectionTitle: of('.sidebar-header').color,
    };
  });
}

describe('the designer in both themes', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(VARIABLES);
    await mkdir(SHOTS, { recursive: true });
  });
  after(() => bridge?.close());

  test('six live-bound widgets, shot dark and light, recoloured without a reload', async () => {
    const { page, designer } = await openDesigner(session.context, session.baseUrl);
    await connectDesigner(page, bridge);
    for (const [index, widget] of BOUND_WIDGETS.entries()) {
      await designer.drop(widget.type, widget.x, widget.y);
      await designer.dragOntoWidget(`.plc-variable-row[title="${widget.variable}"]`, index);
    }
    bridge.sendUpdate([
      { name: 'Tank_Level', type: 'REAL', value: 70 },
      { name: 'Tank_Level', type: 'REAL', value: 66 },
    ]);
    await page.locator('.plc-variable-row[title="Tank_Level"]', { hasText: '66' }).waitFor();
    await designer.expectWidget(5, { boundTo: 'Tank_Level' });
    await page.evaluate(() => {
      window.loadedOnce = true;
    });

    assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
    const dark = await colours(page);
    await page.screenshot({ path: shot('dark') });
    await page.locator('.toolbar .toolbar-btn').first().click();
    assert.equal(await page.getAttribute('html', 'data-theme'), 'light');
    const light = await colours(page);
    await page.screenshot({ path: shot('light') });

    assert.equal(await page.evaluate(() => window.loadedOnce), true, 'the page was loaded again');
    for (const key of Object.keys(dark)) assert.notEqual(light[key], dark[key], `${key} kept ${dark[key]}`);
    await page.close();
  });
});
