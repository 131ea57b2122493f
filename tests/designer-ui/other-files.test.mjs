// Project files written by other tools, opened as a user opens a file: a
// byte-order mark, a number beyond the 64-bit range, widgets without their
// defaulted keys and a syntax error, in both engines, whose JSON parsers say
// different things.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openDesigner, readWidgets } from './harness/designer.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { takeToast } from './support/notices.mjs';

const session = useDesignerSession();
const PROJECT_PATH = '/projects/other.thmi';

const WIDGET = { id: 'w', type: 'slider', label: 'Setpoint', x: 100, y: 80, width: 200, height: 60 };
const PROJECT = { screens: [{ id: 's', name: 'Line', widgets: [WIDGET] }], rpi5Port: 9000 };

/** A designer holding one gauge of its own, whose Open reads `text` and whose saves land in `shell.written`. */
async function withFile(text) {
  const opened = await openDesigner(session.context, session.baseUrl);
  const { shell, designer } = opened;
  shell.written = [];
  shell
    .on('plugin:dialog|open', () => PROJECT_PATH)
    .on('plugin:dialog|save', () => PROJECT_PATH)
    .on('load_project_data', () => text)
    .on('save_project_data', ({ data }) => {
      shell.written.push(JSON.parse(data));
    });
  await designer.drop('gauge', 300, 300).answerQuestions(true);
  await opened.page.getByRole('button', { name: 'Open', exact: true }).click();
  return opened;
}

/** The colour's text field, found by its row's label in both engines. */
function colorField(page) {
  return page
    .locator('.prop-row', { has: page.locator('.prop-label', { hasText: /^Color$/ }) })
    .locator('input.prop-input');
}

async function saved(page, shell) {
  await page.keyboard.press('Control+S');
  await takeToast(page, 'Project saved');
  return shell.written.at(-1);
}

describe('files the designer opens', () => {
  test('a file that begins with a byte-order mark opens as the project it holds', async () => {
    const { page, shell } = await withFile(`\uFEFF${JSON.stringify(PROJECT)}`);
    assert.equal(await takeToast(page, 'Opened'), `\u2713 Opened ${PROJECT_PATH}`);
    assert.equal(await page.locator('.screen-tab').textContent(), 'Line');
    assert.equal((await saved(page, shell)).rpi5Port, 9000);
    await page.close();
  });

  test('a widget without its defaulted keys shows and saves the defaults the runtime page uses, and nothing bound', async () => {
    const { page, shell, designer } = await withFile(JSON.stringify(PROJECT));
    await takeToast(page, 'Opened');
    assert.equal((await readWidgets(page))[0].boundTo, null);
    await designer.clickWidget(0);
    const shown = {};
    for (const field of ['min', 'max', 'fontSize'])
      shown[field] = await page.inputValue(`input[aria-label="${field}"]`);
    shown.color = await colorField(page).inputValue();
    shown.variable = await page.inputValue('input[placeholder="e.g. motor_speed"]');
    assert.deepEqual(shown, { min: '0', max: '100', fontSize: '14', color: '#22c55e', variable: '' });
    assert.equal(await page.locator('[role="alert"]').count(), 0);
    const [widget] = (await saved(page, shell)).screens[0].widgets;
    assert.deepEqual(widget, { ...WIDGET, variableName: '', min: 0, max: 100, color: '#22c55e', fontSize: 14 });
    await page.close();
  });

  // [the file, its text, the reason shown]
  const REFUSED = [
    [
      'a number beyond the 64-bit range',
      JSON.stringify(PROJECT).replace('"y":80', '"y":1e400'),
      'screens[0].widgets[0].y is too large a number',
    ],
    [
      'a missing comma',
      '{\n  "screens": [],\n  "plcIp": "127.0.0.1"\n  "kioskMode": true\n}',
      'JSON syntax error at line 4, column 3: expected "," or "}"',
    ],
    [
      'a cut-off file',
      JSON.stringify(PROJECT).slice(0, 30),
      'JSON syntax error at line 1, column 31: a text without its closing quote',
    ],
  ];
  for (const [name, text, reason] of REFUSED) {
    test(`a file with ${name} is refused saying where, and the project stays`, async () => {
      const { page, shell } = await withFile(text);
      assert.equal(await takeToast(page, 'Load failed'), `\u2715 Load failed: ${reason}`);
      assert.deepEqual(
        (await saved(page, shell)).screens[0].widgets.map((widget) => widget.type),
        ['gauge'],
      );
      await page.close();
    });
  }
});
