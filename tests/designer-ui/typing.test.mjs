// What stays in the project while the user types, key by key as a person
// does: a number field whose text gives no value keeps the value from before
// the edit, in the project and in the file Ctrl+S writes, and a variable
// name typed onto a widget binds with the type the connected PLC gives it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { fieldMessage, typeInto } from './support/fields.mjs';
import { takeToast } from './support/notices.mjs';

const session = useDesignerSession();

/** A designer whose saves and exports are kept in `shell.written` and `shell.exported`. */
async function fresh() {
  const opened = await openDesigner(session.context, session.baseUrl);
  const { shell } = opened;
  shell.written = [];
  shell.exported = [];
  shell
    .on('plugin:dialog|save', ({ options }) => `/projects/${options.defaultPath}`)
    .on('save_project_data', ({ path, data }) => {
      if (path.endsWith('.thmi')) shell.written.push(JSON.parse(data));
    })
    .on('export_hmi', ({ request }) => {
      shell.exported.push(request);
      return '<html></html>';
    });
  return opened;
}

const PORT = 'input[aria-label="port"]';
const MINUTES = 'input[aria-label="Auto-logout minutes"]';
const X = 'input[aria-label="x"]';

function accessSection(page) {
  return page.locator('.sidebar-header', { hasText: 'Access Control' });
}

// Where each field lives: how to get to it, and how to leave its view and
// come back, which draws the field afresh from the project.
const PLACES = {
  port: {
    async open() {},
    async revisit(page, designer) {
      await designer.drop('gauge', 400, 300).press('Escape');
    },
  },
  minutes: {
    // With a PIN set, so that the minutes reach the file.
    async open(page) {
      await accessSection(page).click();
      await page.click('input[aria-label="Operator PIN input"]');
      await page.keyboard.type('2468');
      await page.getByRole('button', { name: 'Set' }).first().click();
      await page.getByText('PIN set', { exact: true }).waitFor();
    },
    async revisit(page) {
      await accessSection(page).click();
      await accessSection(page).click();
    },
  },
  x: {
    async open(page, designer) {
      await designer.drop('slider', 100, 100);
    },
    async revisit(page, designer) {
      await designer.press('Escape').clickWidget(0);
    },
  },
};

describe('a number field whose text gives no value keeps the value from before', () => {
  // [place, field, keys typed, its name in the save's notice, the value that stays, where the file holds it]
  const CASES = [
    ['port', PORT, '65536', 'Port', 8080, (file) => file.rpi5Port],
    ['port', PORT, '12a', 'Port', 8080, (file) => file.rpi5Port],
    ['port', PORT, '8.5', 'Port', 8080, (file) => file.rpi5Port],
    ['minutes', MINUTES, '121', 'Auto-logout minutes', 5, (file) => file.accessConfig.autoLogoutMinutes],
    ['minutes', MINUTES, '1.5', 'Auto-logout minutes', 5, (file) => file.accessConfig.autoLogoutMinutes],
    ['x', X, '12a', 'X', 100, (file) => file.screens[0].widgets[0].x],
  ];
  for (const [place, field, keys, name, kept, inFile] of CASES) {
    test(`${name}: ${JSON.stringify(keys)} typed key by key, then Ctrl+S, saves ${kept} and says so`, async () => {
      const { page, shell, designer } = await fresh();
      await PLACES[place].open(page, designer);
      await typeInto(page, field, keys);
      assert.equal(await page.inputValue(field), keys);
      assert.notEqual(await fieldMessage(page, field), null);

      await page.keyboard.press('Control+S');
      assert.equal(
        await takeToast(page, 'Project saved'),
        `\u2713 Project saved with the last accepted value: ${name} ${kept} (not "${keys}")`,
      );
      assert.equal(inFile(shell.written.at(-1)), kept);

      // Drawn afresh, the field shows what the project holds, and a save has nothing to tell.
      await PLACES[place].revisit(page, designer);
      assert.equal(await page.inputValue(field), String(kept));
      assert.equal(await fieldMessage(page, field), null);
      await page.keyboard.press('Control+S');
      assert.equal(await takeToast(page, 'Project saved'), '\u2713 Project saved');
      assert.equal(inFile(shell.written.at(-1)), kept);
      await page.close();
    });
  }

  test('a valid text typed after a refused one is stored, and leaving the field makes it the value that stands', async () => {
    const { page, shell } = await fresh();
    await page.click(PORT);
    await page.keyboard.press('Control+A');
    await page.keyboard.type('70000');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Tab');
    await page.click(PORT);
    await page.keyboard.press('End');
    await page.keyboard.type('1');
    assert.equal(await fieldMessage(page, PORT), 'Whole number from 1 to 65535');
    await page.keyboard.press('Control+S');
    assert.equal(
      await takeToast(page, 'Project saved'),
      '\u2713 Project saved with the last accepted value: Port 7000 (not "70001")',
    );
    assert.equal(shell.written.at(-1).rpi5Port, 7000);
    await page.close();
  });
});

describe('a variable name typed onto a widget', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge([
      { name: 'Level', type: 'DINT', value: 3 },
      { name: 'Level_Setpoint', type: 'REAL', value: 64.5 },
    ]);
  });
  after(() => bridge?.close());

  const DATA_TYPE = 'select[title="PLC type used for writes in the exported runtime"]';

  // [the slider's data type picked before, the name typed, the data type it then writes with]
  const CASES = [
    ['', 'Level_Setpoint', 'REAL'],
    ['', 'Level', 'DINT'],
    ['', 'Level_Set', undefined],
    ['INT', 'Level_Setpoint', 'INT'],
  ];
  for (const [picked, name, dataType] of CASES) {
    test(`typed ${JSON.stringify(name)} on a slider of type ${JSON.stringify(picked || 'Auto')} writes ${dataType ?? 'Auto'}`, async () => {
      const { page, shell, designer } = await fresh();
      await connectDesigner(page, bridge);
      await designer.drop('slider', 100, 100);
      if (picked !== '') await page.locator(DATA_TYPE).selectOption(picked);
      await page.click('input[placeholder="e.g. motor_speed"]');
      await page.keyboard.type(name);
      assert.equal(await page.inputValue(DATA_TYPE), dataType ?? '');

      await page.getByRole('button', { name: 'Export HTML' }).click();
      await takeToast(page, 'Exported');
      const [slider] = shell.exported.at(-1).screens[0].widgets;
      assert.deepEqual([slider.variableName, slider.dataType], [name, dataType]);
      await page.close();
    });
  }
});
