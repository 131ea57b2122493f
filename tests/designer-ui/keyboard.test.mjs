// The designer from the keyboard alone: Tab reaches every control, key by
// key, with its focus in sight; Enter and Space work each kind of control;
// a focused widget moves with the arrow keys and goes with Delete; the
// screen tabs switch with the arrow keys; and when what held the focus goes
// (a removal, an undo), the focus lands somewhere near, not on the page's
// body, from where the next Tab would start at the toolbar again.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner, readWidgets } from './harness/designer.mjs';
import { ENGINE } from './harness/engine.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { lowContrastTexts } from './support/audit.mjs';
import { FOUR_VARIABLES, openProject, section, setTheme } from './support/scenes.mjs';

const session = useDesignerSession();

const WIDGET = { variableName: '', min: 0, max: 100, color: '#22c55e', fontSize: 14 };
const TAG = { plcIp: '127.0.0.1:9', dataType: 'DINT', access: 'readwrite' };
const PROJECT = {
  screens: [
    {
      id: 's1',
      name: 'Main',
      widgets: [
        { ...WIDGET, id: 'a', type: 'gauge', label: 'Tank', x: 100, y: 100, width: 120, height: 120 },
        { ...WIDGET, id: 'b', type: 'button', label: 'Pump', x: 400, y: 100, width: 120, height: 50 },
      ],
    },
    { id: 's2', name: 'Second', widgets: [] },
  ],
  tags: [
    { ...TAG, id: 't1', name: 'Level', plcVariable: 'level' },
    { ...TAG, id: 't2', name: 'Speed', plcVariable: 'speed' },
  ],
  alarms: [
    { id: 'r1', source: 'plc', variableName: 'high_alarm', severity: 'critical', message: 'High' },
    { id: 'r2', source: 'plc', variableName: 'low_alarm', severity: 'warning', message: 'Low' },
  ],
  translations: { de: {}, fr: {} },
  defaultLanguage: 'de',
};

/** A designer holding the project above, opened as a user opens a file, with the focus on the page. */
async function withProject() {
  const opened = await openProject(session, PROJECT, '/projects/keys.thmi');
  await opened.page.evaluate(() => document.activeElement?.blur());
  return opened;
}

/** The focused element in a few words. */
function focusedControl() {
  const element = document.activeElement;
  if (element === null || element === document.body) return 'the page body';
  // The text a person reads, without the marks hidden from assistive technology.
  const words = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return [node.textContent];
    if (node.nodeType !== Node.ELEMENT_NODE || node.getAttribute('aria-hidden') === 'true') return [];
    return [...node.childNodes].flatMap(words);
  };
  const text = (node) => (node ? words(node).join(' ').replace(/\s+/g, ' ').trim() : '');
  let name;
  if (element.dataset.widgetId) name = `widget ${element.dataset.widgetId}`;
  else if (element.classList.contains('plc-tag-row')) name = `tag ${text(element.querySelector('.tag-name'))}`;
  else if (element.classList.contains('screen-tab')) name = `tab ${text(element.firstChild)}`;
  else {
    const role = element.getAttribute('role') ?? element.tagName.toLowerCase();
    name =
      `${role} ${element.getAttribute('aria-label') ?? element.getAttribute('title') ?? (text(element) || element.getAttribute('placeholder') || '')}`.trim();
  }
  return name;
}

const SETTLE_MS = 5_000;

/** Waits for the focus to come to the control named so (the focus moves on once the page has drawn a removal). */
async function expectFocus(page, name) {
  const deadline = Date.now() + SETTLE_MS;
  for (;;) {
    const focused = await page.evaluate(focusedControl);
    if (focused === name) return;
    if (Date.now() > deadline) assert.equal(focused, name);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function focusOn(locator) {
  return locator.evaluate((element) => element.focus());
}

/** The items of `expected` that `visited` lacks or holds out of order. */
function missingInOrder(visited, expected) {
  let from = 0;
  const missing = [];
  for (const name of expected) {
    const at = visited.indexOf(name, from);
    if (at < 0) missing.push(name);
    else from = at + 1;
  }
  return missing;
}

/**
 * One round of Tab from the page's first control to the last control of
 * the properties panel: the controls reached, and those whose focus does
 * not show. Enter opens each collapsed section on the way.
 */
async function tabRound(page) {
  // From the first control of the page: where Tab starts from the page's
  // body differs between the engines (WebKit starts where the last click was).
  await focusOn(page.locator('.toolbar button').first());
  const visited = [];
  const unseen = [];
  for (let press = 0; press < 250 && visited.at(-1) !== 'button Delete Widget'; press++) {
    await page.keyboard.press('Tab');
    visited.push(await page.evaluate(focusedControl));
    // Read at rest: a field's border moves to its focus colour in a transition.
    await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished)));
    unseen.push(...(await page.evaluate(lowContrastTexts, { measure: ['focus'] })));
    const header = page.locator('.sidebar-header:focus');
    if ((await header.count()) > 0 && (await header.textContent()).startsWith('\u25b8'))
      await page.keyboard.press('Enter');
  }
  return { visited, unseen };
}

const EVERY_KIND_OF_STOP = [
  'button Open',
  'button Check for Updates',
  'tab Main',
  'button Widgets',
  'button Gauge',
  'button Chart',
  'button PLC & Tags',
  'tag Level',
  'tag Speed',
  'button Templates',
  'button Motor Control Start/stop with status',
  'button Temp Control PID + heater/cooler',
  'button Alarms',
  'switch SCADA Alarms',
  'button Delete alarm',
  'button Delete alarm',
  'button Access Control',
  'button Languages',
  'button de',
  'button fr',
  'button Remove French',
  'button Zoom Out',
  'widget a',
  'widget b',
  'input Label',
  'select Data Type',
  'select Role',
  // WebKitGTK's Tab key passes over colour pickers; the text field
  // beside the picker edits the same colour there.
  ...(ENGINE === 'webkit' ? [] : ['input Color picker']),
  'button Delete Widget',
];

test('Tab reaches every control, each once and in order, and shows where the focus is at 3:1 in both themes', async () => {
  const { page } = await withProject();
  for (const theme of ['dark', 'light']) {
    await setTheme(page, theme);
    const { visited, unseen } = await tabRound(page);
    assert.deepEqual(missingInOrder(visited, EVERY_KIND_OF_STOP), [], `${theme}: reached ${visited.join(' | ')}`);
    assert.ok(!visited.includes('tab Second'), 'the tabs are one stop, the active tab');
    assert.ok(!visited.includes('the page body'), `${theme}: the focus fell to the page body: ${visited.join(' | ')}`);
    const repeated = visited.filter(
      (name, index) => !name.startsWith('button Delete ') && visited.indexOf(name) !== index,
    );
    assert.deepEqual(repeated, [], `${theme}: no control is reached twice in one round`);
    assert.deepEqual(unseen, [], `${theme}: every stop shows its focus`);
  }
  await page.close();
});

/** The widgets' boxes that overlap another widget's. */
function overlapping(widgets) {
  const apart = (a, b) =>
    a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  return widgets.filter((widget, index) =>
    widgets.some((other, otherIndex) => otherIndex !== index && !apart(widget, other)),
  );
}

// [what, how to get there, the control, the key, what follows]
const PRESSES = [
  [
    'Enter on a collapsed section header opens it',
    async () => {},
    (page) => section(page, 'Templates'),
    'Enter',
    async (page) => {
      await page.locator('.template-item').first().waitFor();
      assert.equal(await section(page, 'Templates').getAttribute('aria-expanded'), 'true');
    },
  ],
  [
    'Space on an open section header closes it',
    async () => {},
    (page) => section(page, 'Widgets'),
    ' ',
    async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('.widget-palette-item').length === 0);
      assert.equal(await section(page, 'Widgets').getAttribute('aria-expanded'), 'false');
    },
  ],
  ...[
    ['Enter', 'gauge', 'Gauge', { width: 120, height: 120 }],
    ['Space', 'chart', 'Chart', { width: 300, height: 180 }],
  ].map(([keyName, type, label, size]) => [
    `${keyName} on a palette item adds its widget at a free place, selected`,
    async () => {},
    (page) => page.locator('.widget-palette-item', { hasText: label }),
    keyName === 'Space' ? ' ' : 'Enter',
    async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('.canvas-drop-zone > .canvas-widget').length === 3);
      const widgets = await readWidgets(page);
      assert.deepEqual(
        { ...widgets[2], x: undefined, y: undefined },
        { ...size, x: undefined, y: undefined, selected: true, tagTarget: false, boundTo: null },
        type,
      );
      assert.deepEqual(overlapping(widgets), []);
    },
  ]),
  [
    'Enter on a template item adds its widgets',
    (page) => section(page, 'Templates').click(),
    (page) => page.locator('.template-item', { hasText: 'Tank Level' }),
    'Enter',
    (page) => page.waitForFunction(() => document.querySelectorAll('.canvas-drop-zone > .canvas-widget').length === 7),
  ],
  [
    'Enter on a tag row opens its name; typed key by key and Enter renames it, and the focus is back on the row',
    async () => {},
    (page) => page.locator('.plc-tag-row').first(),
    'Enter',
    async (page) => {
      await expectFocus(page, 'input Tag name');
      // The name is selected whole once the field is shown; what is typed replaces it.
      await page.waitForFunction(
        () => document.activeElement.selectionStart === 0 && document.activeElement.selectionEnd === 5,
      );
      await page.keyboard.type('Tank');
      await page.keyboard.press('Enter');
      await expectFocus(page, 'tag Tank');
    },
  ],
  [
    'Space on a language chip makes its column the active one',
    (page) => section(page, 'Languages').click(),
    (page) => page.getByRole('button', { name: 'fr', exact: true }),
    ' ',
    async (page) => {
      await page.waitForFunction(
        () => document.querySelector('.language-chip:nth-child(2) button')?.getAttribute('aria-pressed') === 'true',
      );
      assert.equal(
        await page.locator('.language-chip').first().locator('button').getAttribute('aria-pressed'),
        'false',
      );
    },
  ],
];

describe('Enter and Space work each kind of control', () => {
  for (const [what, reach, control, key, follows] of PRESSES) {
    test(what, async () => {
      const { page } = await withProject();
      await reach(page);
      await focusOn(control(page));
      await page.keyboard.press(key);
      await follows(page);
      await page.close();
    });
  }
});

test('a focused widget moves one grid step with an arrow key and one unit with Shift, and Delete removes it and leaves the focus on the canvas', async () => {
  const { page, designer } = await withProject();
  await focusOn(page.locator('[data-widget-id="a"]'));
  await designer.expectWidget(0, { selected: true });
  await designer.press('ArrowRight').expectWidget(0, { x: 110, y: 100 });
  await designer.press('Shift+ArrowDown').press('Shift+ArrowDown').expectWidget(0, { x: 110, y: 102 });
  // With snap on, a step from off the grid lands on the next grid line.
  await designer.press('ArrowDown').expectWidget(0, { x: 110, y: 110 });
  await designer.press('ArrowUp').press('ArrowLeft').expectWidget(0, { x: 100, y: 100 });
  await designer.press('Delete').expectWidgetCount(1);
  await expectFocus(page, 'group Canvas');
  // The focus on the canvas leaves the other widget alone.
  await designer.press('Delete').press('Backspace').expectWidgetCount(1);
  await page.close();
});

test('an undo that takes away the focused field or widget leaves the focus on the canvas', async () => {
  const { page, designer } = await withProject();
  await designer.clickWidget(1);
  const label = page.getByLabel('Label', { exact: true });
  await label.click();
  await page.keyboard.press('End');
  await page.keyboard.type('s');
  await designer.press('Control+z').expectWidget(1, { selected: false });
  await expectFocus(page, 'group Canvas');

  await focusOn(page.locator('.widget-palette-item', { hasText: 'Text' }));
  await designer.press('Enter').expectWidgetCount(3);
  await focusOn(page.locator('.canvas-drop-zone > .canvas-widget').nth(2));
  await designer.press('Control+z').expectWidgetCount(2);
  await expectFocus(page, 'group Canvas');
  await page.close();
});

test('the arrow keys switch the screen tabs, and Delete closes the focused tab and keeps the focus on the tabs', async () => {
  const { page, designer } = await withProject();
  await designer.clickWidget(0);
  await focusOn(page.locator('.screen-tab.active'));
  for (const [key, active] of [
    ['ArrowRight', 'Second'],
    ['ArrowRight', 'Main'],
    ['ArrowLeft', 'Second'],
    ['Home', 'Main'],
    ['End', 'Second'],
  ]) {
    await page.keyboard.press(key);
    await expectFocus(page, `tab ${active}`);
    assert.equal(await page.locator('.screen-tab.active').getAttribute('aria-selected'), 'true');
    assert.equal((await page.locator('.screen-tab.active').textContent()).replace(/x$/, ''), active, key);
  }
  await page.keyboard.press('Delete');
  await page.waitForFunction(() => document.querySelectorAll('.screen-tab').length === 1);
  await expectFocus(page, 'tab Main');
  // The last screen's tab keeps Delete to itself: no widget goes with it.
  await page.keyboard.press('Delete');
  await designer.expectWidgetCount(2);
  await page.close();
});

// [what, how to get there, the first delete mark, the focus after the first removal, after the last]
const REMOVALS = [
  ['a tag', async () => {}, 'Delete tag', 'button Delete tag', 'button Connect'],
  ['an alarm rule', (page) => section(page, 'Alarms').click(), 'Delete alarm', 'button Delete alarm', 'button + Add'],
];

describe('the focus after a removal goes to the same control of the next item, and past the last to the control before the list', () => {
  for (const [what, reach, mark, afterFirst, afterLast] of REMOVALS) {
    test(what, async () => {
      const { page } = await withProject();
      await reach(page);
      await focusOn(page.locator(`button[title="${mark}"]`).first());
      await page.keyboard.press('Enter');
      await page.waitForFunction((name) => document.querySelectorAll(`button[title="${name}"]`).length === 1, mark);
      await expectFocus(page, afterFirst);
      await page.keyboard.press(' ');
      await page.waitForFunction((name) => document.querySelectorAll(`button[title="${name}"]`).length === 0, mark);
      await expectFocus(page, afterLast);
      await page.close();
    });
  }

  test('a language', async () => {
    const { page, designer } = await withProject();
    await designer.answerQuestions(true);
    await section(page, 'Languages').click();
    await focusOn(page.locator('button[title="Remove French"]'));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('.language-chip').length === 1);
    await expectFocus(page, 'button de');
    await page.close();
  });
});

describe('the variables list', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(FOUR_VARIABLES);
  });
  after(() => bridge?.close());

  test('is one stop whose arrow keys go from row to row; Space selects the row, Enter adds its variable as a tag', async () => {
    const { page } = await openDesigner(session.context, session.baseUrl);
    await connectDesigner(page, bridge);
    await focusOn(page.getByRole('listbox', { name: 'Variables' }));
    const active = () =>
      page.evaluate(
        () => document.getElementById(document.activeElement.getAttribute('aria-activedescendant'))?.title ?? null,
      );
    assert.equal(await active(), 'Motor_Speed');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    assert.equal(await active(), 'Tank_Level');
    await page.keyboard.press('Enter');
    await page.locator('.plc-tag-row', { hasText: 'Tank Level' }).waitFor();
    await page.keyboard.press('End');
    await page.keyboard.press(' ');
    assert.equal(
      await page.locator('.plc-variable-row[title="High_Temp_alarm"]').getAttribute('aria-selected'),
      'true',
    );
    assert.equal(await page.getByRole('button', { name: '+ Add as Tag' }).isDisabled(), false);
    await page.keyboard.press(' ');
    assert.equal(
      await page.locator('.plc-variable-row[title="High_Temp_alarm"]').getAttribute('aria-selected'),
      'false',
    );
    await page.close();
  });
});
