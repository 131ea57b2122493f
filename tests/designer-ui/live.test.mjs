// The designer with a live PLC and large projects: a flood of frames redraws
// only the widgets and rows whose shown text or picture changed, at most once
// per display frame, and nothing of a collapsed panel; REAL values read as
// the float the PLC sent; a variable's row keeps its name in view; and with
// Languages open on a large project a keystroke redraws only its own row.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { FakeShell } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { countingShellOf, takeRenders } from './support/renderCounter.mjs';

const session = useDesignerSession();
const CountingShell = countingShellOf(FakeShell);

function widget(id, type, variableName, x) {
  return {
    id,
    type,
    x,
    y: 40,
    width: 110,
    height: 90,
    label: `Label ${id}`,
    variableName,
    min: 0,
    max: 100,
    color: '#22c55e',
    fontSize: 14,
  };
}

/** Opens the designer with the project, through the Open button as a user does. */
async function openProject(project) {
  const text = JSON.stringify(project);
  const shell = new CountingShell()
    .on('plugin:dialog|open', () => '/tests/live.thmi')
    .on('load_project_data', () => text);
  const opened = await openDesigner(session.context, session.baseUrl, shell);
  await opened.page.getByRole('button', { name: 'Open', exact: true }).click();
  await opened.page
    .locator('.canvas-drop-zone > .canvas-widget')
    .nth(project.screens[0].widgets.length - 1)
    .waitFor();
  return opened;
}

const widgetRenders = (renders) => [...new Set(renders.filter((name) => name.startsWith('widget ')))].sort();
const rowRenders = (renders) =>
  renders
    .filter((name) => name.startsWith('div.plc-variable-row'))
    .map((name) => name.split('"')[1].split(/REAL|BOOL|DINT/)[0])
    .sort();

describe('under a flood of PLC frames', { skip: plcBridgeMissing }, () => {
  const f32 = Math.fround;
  // Per frame k: Speed and Trend change as shown, Level only below its
  // gauge's shown precision, Running and Constant not at all.
  const frameOf = (k) => [
    { name: 'Speed', type: 'REAL', value: f32(10 + k + 0.1) },
    { name: 'Level', type: 'REAL', value: f32(50 + k / 10000) },
    { name: 'Running', type: 'BOOL', value: true },
    { name: 'Constant', type: 'DINT', value: 7 },
    { name: 'Trend', type: 'REAL', value: k },
  ];
  const PROJECT = {
    screens: [
      {
        id: 's0',
        name: 'Main',
        backgroundColor: '#1e1e2e',
        widgets: [
          widget('speed', 'text', 'Speed', 10),
          widget('level', 'gauge', 'Level', 130),
          widget('lamp', 'indicator', 'Running', 250),
          widget('constant', 'text', 'Constant', 370),
          widget('trend', 'chart', 'Trend', 490),
          widget('spare', 'gauge', '', 610),
        ],
      },
      { id: 's1', name: 'Other', backgroundColor: '#1e1e2e', widgets: [widget('hidden', 'text', 'Speed', 10)] },
    ],
    plcIp: '127.0.0.1:9',
  };
  const BURST = 5;
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(frameOf(0));
  });
  after(() => bridge?.close());

  /** Sends bursts of frames back to back, each burst once the page shows the one before. */
  async function flood(page, from, bursts) {
    let k = from;
    for (let burst = 0; burst < bursts; burst++) {
      for (let frame = 0; frame < BURST; frame++) bridge.sendUpdate(frameOf(++k));
      await page
        .locator('.canvas-widget[data-widget-id="speed"] .widget-preview-text span', { hasText: `${10 + k}.1` })
        .waitFor();
    }
    return k;
  }

  test('redraws the widgets and rows whose shown value changed, fewer times than frames came, and nothing of a collapsed panel', async () => {
    const { page, designer } = await openProject({ ...PROJECT, plcIp: bridge.host });
    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row[title="Trend"]').waitFor();

    await takeRenders(page);
    const bursts = 4;
    let k = await flood(page, 0, bursts);
    let renders = await takeRenders(page);
    assert.deepEqual(widgetRenders(renders), ['widget speed', 'widget trend']);
    const speedRenders = renders.filter((name) => name === 'widget speed').length;
    assert.ok(
      speedRenders >= bursts && speedRenders < bursts * BURST,
      `the widget redrew ${speedRenders} times for ${bursts * BURST} frames`,
    );
    // Level's shortest REAL text changes with every frame, its gauge's text and arc do not.
    assert.deepEqual([...new Set(rowRenders(renders))], ['Level', 'Speed', 'Trend']);
    assert.equal(await page.textContent('.plc-variable-row[title="Speed"] span:last-child'), `${10 + k}.1`);

    await designer.openSection('PLC & Tags');
    await takeRenders(page);
    await flood(page, k, 2);
    renders = await takeRenders(page);
    assert.deepEqual([...new Set(renders)].sort(), ['widget speed', 'widget trend']);
    await page.close();
  });
});

describe('a variable row', { skip: plcBridgeMissing }, () => {
  const PUMPS = ['North', 'South', 'East', 'West'].map((side) => `Pump_Station_Main_Running_Feedback_${side}`);
  let bridge;
  before(async () => {
    bridge = await startPlcBridge([
      ...PUMPS.map((name) => ({ name, type: 'BOOL', value: false })),
      { name: 'Inlet_Temperature_Of_The_Second_Heat_Exchanger', type: 'REAL', value: Math.fround(38.26) },
    ]);
  });
  after(() => bridge?.close());

  test('shows its name cut with an ellipsis beside the type and the whole value, and the whole name in its tooltip', async () => {
    const { page } = await openDesigner(session.context, session.baseUrl);
    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row[title="Inlet_Temperature_Of_The_Second_Heat_Exchanger"]').waitFor();
    const rows = await page.$$eval('.plc-variable-row', (elements) =>
      elements.map((row) => {
        const [name, type, value] = row.children;
        const box = (element) => element.getBoundingClientRect();
        return {
          title: row.title,
          name: name.textContent,
          cut: name.scrollWidth > name.clientWidth,
          ellipsis: getComputedStyle(name).textOverflow,
          nameWidth: box(name).width,
          nameBeforeType: box(name).right <= box(type).left,
          value: value.textContent,
          valueInRow: box(value).right <= box(row).right && value.scrollWidth <= value.clientWidth,
        };
      }),
    );
    for (const row of rows) {
      assert.equal(row.title, row.name, 'the tooltip holds the whole name');
      assert.ok(row.cut, `${row.name} is cut`);
      assert.equal(row.ellipsis, 'ellipsis');
      // The sidebar is 180 px wide: what the type and the value leave is a word or so.
      assert.ok(row.nameWidth >= 40, `${row.name} shows ${row.nameWidth} px of its name`);
      assert.ok(row.nameBeforeType && row.valueInRow, `${row.name}: name, type and value side by side within the row`);
    }
    assert.deepEqual(
      rows.map((row) => row.value),
      ['false', 'false', 'false', 'false', '38.26'],
    );
    await page.close();
  });
});

describe('Languages open on a project of a thousand labels in two languages', () => {
  const LABELS = 1000;
  const project = {
    screens: Array.from({ length: 5 }, (_, screen) => ({
      id: `s${screen}`,
      name: `Screen ${screen}`,
      backgroundColor: '#1e1e2e',
      widgets: Array.from({ length: LABELS / 5 }, (_, slot) => {
        const number = screen * (LABELS / 5) + slot;
        return {
          ...widget(`w${number}`, 'text', '', (slot % 20) * 50),
          y: 60 + Math.floor(slot / 20) * 52,
          width: 48,
          height: 50,
          label: `Text ${number}`,
        };
      }),
    })),
    plcIp: '127.0.0.1:9',
    translations: { de: {}, fr: {} },
    defaultLanguage: 'de',
  };
  const tableRows = (renders) => renders.filter((name) => name.startsWith('div.translation-row '));

  test('a keystroke in a translation or a label redraws only its own row, and the table draws only the rows in view', async () => {
    const { page, designer } = await openProject(project);
    await designer.openSection('Languages');
    await page.locator('input[aria-label="de: Text 0"]').waitFor();
    const drawn = await page.locator('.translation-body > .translation-row').count();
    assert.ok(drawn < 60, `${drawn} rows drawn of ${LABELS + 5}`);

    await page.click('input[aria-label="fr: Text 0"]');
    await takeRenders(page);
    await page.keyboard.type('Tx');
    assert.deepEqual(tableRows(await takeRenders(page)), [
      'div.translation-row "Text 0"',
      'div.translation-row "Text 0"',
    ]);

    await designer.clickWidget(0);
    await page.locator('.prop-row', { hasText: 'Label' }).locator('input').click();
    await page.keyboard.press('End');
    await page.$eval('.translation-row:has(input[aria-label="de: Text 0"])', (row) => {
      row.dataset.before = 'yes';
    });
    await takeRenders(page);
    await page.keyboard.type('!');
    const renders = await takeRenders(page);
    assert.deepEqual(tableRows(renders), ['div.translation-row "Text 0!"']);
    // The row is redrawn where it stands, not built anew, and the languages,
    // the default select and the chips above the table stay as they were.
    assert.equal(
      await page
        .locator('input[aria-label="de: Text 0!"]')
        .evaluate((input) => input.closest('.translation-row').dataset.before),
      'yes',
    );
    assert.deepEqual(
      renders.filter((name) => /"LanguagesDefault|^select |"defr|\+ Add Language/.test(name)),
      [],
    );

    // The rows scrolled to are drawn, down to the last text.
    await page.$eval('.translation-scroll', (scroller) => {
      scroller.scrollTop = scroller.scrollHeight;
    });
    await page.locator(`input[aria-label="de: Text ${LABELS - 1}"]`).waitFor();
    assert.ok((await page.locator('.translation-body > .translation-row').count()) < 60);
    await page.close();
  });
});
