// Where the keys go once the user has left a field for the canvas: a press on
// a widget or on the empty canvas takes the focus out of every field, so that
// Delete, Backspace and the shortcuts act on the selection and never edit the
// field the user left.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useDesignerSession } from './harness/session.mjs';
import { openProject } from './support/scenes.mjs';

const session = useDesignerSession();

const WIDGET = { variableName: '', min: 0, max: 100, color: '#22c55e', fontSize: 14 };
const PROJECT = {
  screens: [
    {
      id: 's',
      name: 'Main',
      widgets: [
        { ...WIDGET, id: 'a', type: 'gauge', label: 'Tank', x: 100, y: 100, width: 120, height: 120 },
        { ...WIDGET, id: 'b', type: 'button', label: 'Pump', x: 400, y: 100, width: 120, height: 50 },
      ],
    },
  ],
  tags: [{ id: 't', name: 'Level', plcVariable: 'level', plcIp: '127.0.0.1:9', dataType: 'DINT', access: 'readwrite' }],
  translations: { de: {} },
};

/** A designer holding the project above, opened as a user opens a file. */
function withProject() {
  return openProject(session, PROJECT, '/projects/focus.thmi');
}

function section(page, title) {
  return page.locator('.sidebar-header', { hasText: title });
}

const TAG_FIELD = '.plc-tag-row input';

/** The widget's label field, found by its row's label in both engines. */
function labelField(page) {
  return page.locator('.prop-row', { has: page.locator('.prop-label', { hasText: /^Label$/ }) }).locator('input');
}

/** A field of the table below: a CSS selector, or a function giving the page's locator. */
function locate(page, field) {
  return typeof field === 'function' ? field(page) : page.locator(field);
}

// [field, how to get to it, the field, keys typed at its end, where its text is read afterwards, the text]
// The widget pressed is the button, except for the label, which is the gauge's own.
const FIELDS = [
  [
    'a translation cell',
    (page) => section(page, 'Languages').click(),
    '[aria-label="de: Tank"]',
    'Kessel',
    '[aria-label="de: Tank"]',
    'Kessel',
  ],
  [
    'the PLC address',
    async () => {},
    'input[placeholder="192.168.1.100"]',
    '',
    'input[placeholder="192.168.1.100"]',
    '192.168.1.100',
  ],
  ['a widget label', (page, designer) => designer.clickWidget(0), labelField, ' 1', 'the label after undo', 'Tank 1'],
  [
    'an alarm field',
    async (page) => {
      await section(page, 'Alarms').click();
      await page.getByRole('button', { name: '+ Add' }).click();
    },
    'input[placeholder="Or type variable name..."]',
    'pump_alarm',
    'input[placeholder="Or type variable name..."]',
    'pump_alarm',
  ],
  [
    'a PIN field',
    (page) => section(page, 'Access Control').click(),
    '[aria-label="Operator PIN input"]',
    '12',
    '[aria-label="Operator PIN input"]',
    '12',
  ],
  ['a tag name', (page) => page.locator('.plc-tag-row').dblclick(), TAG_FIELD, 's', '.plc-tag-row .tag-name', 'Levels'],
];

describe('keys go to the selection once the canvas is pressed', () => {
  for (const [name, reach, field, keys, readAt, expected] of FIELDS) {
    test(`after editing ${name}, a press on a widget and Backspace twice delete the widget and leave the text whole`, async () => {
      const { page, designer } = await withProject();
      await reach(page, designer);
      await locate(page, field).click();
      await page.keyboard.press('End');
      await page.keyboard.type(keys);
      const pressed = readAt === 'the label after undo' ? 0 : 1;
      await designer.clickWidget(pressed).expectWidget(pressed, { selected: true });
      await designer.press('Backspace').press('Backspace').expectWidgetCount(1);
      if (readAt === 'the label after undo') {
        // The gauge went with its label; undo brings both back as they were.
        await designer.press('Control+z').expectWidgetCount(2).clickWidget(0);
        assert.equal(await labelField(page).inputValue(), expected);
      } else if (readAt === field) {
        assert.equal(await page.inputValue(readAt), expected);
      } else {
        assert.equal(await page.textContent(readAt), expected);
      }
      await page.close();
    });
  }

  test('after a press on a widget, copy and paste act on it; after a press on the empty canvas, Delete removes nothing', async () => {
    const { page, designer } = await withProject();
    await section(page, 'Languages').click();
    await page.click('[aria-label="de: Pump"]');
    await page.keyboard.type('Pumpe');
    await designer
      .clickWidget(1)
      .press('Control+c')
      .press('Control+v')
      .expectWidgetCount(3)
      .expectWidget(2, { x: 420, y: 120, selected: true });

    await page.click('[aria-label="de: Pump"]');
    await page.keyboard.press('End');
    const zone = await page.locator('.canvas-drop-zone').boundingBox();
    await page.mouse.click(zone.x + 800, zone.y + 500);
    await designer.press('Delete').press('Backspace').expectWidgetCount(3);
    assert.equal(await page.inputValue('[aria-label="de: Pump"]'), 'Pumpe');
    await page.close();
  });
});
