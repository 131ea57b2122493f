// What the designer takes from the user and from elsewhere: numbers typed
// key by key, drops from other pages, project files of other shapes, a
// drawing error in one region, and edits made while a save is writing.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { hasBackEnd } from './harness/fakeShell.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const backEndMissing = hasBackEnd() ? false : 'build/bin/hmi-invoke is not built';

const SAVE_BUTTON = 'button[title="Save Project (Cmd+S)"]';
const PROJECT_PATH = '/projects/line.thmi';

/** A designer whose saves land in `shell.saved` (the parsed file) and whose opens read `shell.fileText`. */
async function fresh() {
  const opened = await openDesigner(session.context, session.baseUrl);
  const { shell } = opened;
  shell
    .on('plugin:dialog|save', () => PROJECT_PATH)
    .on('plugin:dialog|open', () => PROJECT_PATH)
    .on('load_project_data', () => shell.fileText)
    .on('save_project_data', ({ data }) => {
      shell.saved = JSON.parse(data);
    });
  return opened;
}

async function expectToast(page, text) {
  await page.locator('.toast', { hasText: text }).waitFor();
  return page.textContent('.toast');
}

/** Saves with the toolbar button and gives the file that was written. */
async function save(page, shell) {
  await page.click(SAVE_BUTTON);
  await expectToast(page, 'Project saved');
  await page.click('.toast');
  return shell.saved;
}

/** A number field's text, or "unfinished" while it does not read as a number (the input then reports ""). */
function fieldText(page, selector) {
  return page.$eval(selector, (input) => (input.validity.badInput ? 'unfinished' : input.value));
}

/** Types into a field as a user does: click, select all, then key by key; no keys empties it. */
async function typeInto(page, selector, keys) {
  await page.click(selector);
  await page.keyboard.press('Control+A');
  if (keys === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(keys);
}

describe('number fields take numbers as they are typed', () => {
  // [field, keys typed, value stored, text the field holds while focused]
  const WIDGET_CASES = [
    ['min', '-20', -20, '-20'],
    ['max', '-0.5', -0.5, '-0.5'],
    ['max', '1.50', 1.5, '1.50'],
    ['x', '-5', -5, '-5'],
    ['x', '1e2', 100, '1e2'],
    ['x', '12.5', 12.5, '13'],
    ['y', '-', 100, 'unfinished'],
    ['height', '', 0, ''],
    ['fontSize', '-1', -1, '-1'],
  ];
  for (const [field, keys, stored, shown] of WIDGET_CASES) {
    test(`${field}: typing ${JSON.stringify(keys)} stores ${stored}`, async () => {
      const { page, shell, designer } = await fresh();
      await designer.drop('gauge', 100, 100);
      await typeInto(page, `input[aria-label="${field}"]`, keys);
      assert.equal(await fieldText(page, `input[aria-label="${field}"]`), shown);
      assert.equal((await save(page, shell)).screens[0].widgets[0][field], stored);
      await page.close();
    });
  }

  const PORT_CASES = [
    ['-5', 8080, '8080'],
    ['0', 8080, '8080'],
    ['', 8080, '8080'],
    ['80.9', 80, '80'],
    ['70000', 70000, '70000'],
    ['-', 8080, 'unfinished'],
  ];
  for (const [keys, stored, shown] of PORT_CASES) {
    test(`port: typing ${JSON.stringify(keys)} stores ${stored}`, async () => {
      const { page, shell } = await fresh();
      await typeInto(page, 'input[aria-label="port"]', keys);
      assert.equal(await fieldText(page, 'input[aria-label="port"]'), shown);
      assert.equal((await save(page, shell)).rpi5Port, stored);
      await page.close();
    });
  }

  test('unfinished text gives way to the stored value when the field is left, and clearing it stores the empty field', async () => {
    const { page, shell, designer } = await fresh();
    await designer.drop('gauge', 100, 100);
    await typeInto(page, 'input[aria-label="y"]', '-');
    await page.keyboard.press('Tab');
    assert.equal(await page.inputValue('input[aria-label="y"]'), '100');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'width');

    await typeInto(page, 'input[aria-label="x"]', '-');
    await page.keyboard.press('Backspace');
    assert.equal((await save(page, shell)).screens[0].widgets[0].x, 0);
    assert.equal(await page.inputValue('input[aria-label="x"]'), '0');
    await page.close();
  });
});

/** Drops drag data of the given types onto the drop zone, as another page's drag would. */
function dropData(page, data, x, y) {
  return page.evaluate(
    ([entries, dx, dy]) => {
      const zone = document.querySelector('.canvas-drop-zone');
      const box = zone.getBoundingClientRect();
      const dataTransfer = new DataTransfer();
      for (const [type, value] of entries) dataTransfer.setData(type, value);
      const init = { bubbles: true, cancelable: true, dataTransfer, clientX: box.left + dx, clientY: box.top + dy };
      zone.dispatchEvent(new DragEvent('dragover', init));
      zone.dispatchEvent(new DragEvent('drop', init));
    },
    [Object.entries(data), x, y],
  );
}

describe('drops on the canvas', { skip: backEndMissing }, () => {
  for (const [type, added] of [['knob', 0], ['constructor', 0], ['toString', 0], ['__proto__', 0], ['gauge', 1]]) {
    test(`a drop of "${type}" adds ${added} widget(s) and the preview still builds`, async () => {
      const { page, designer } = await fresh();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await dropData(page, { 'widget-type': type }, 100, 100);
      await designer.expectWidgetCount(added);
      assert.deepEqual(errors, []);
      await page.click('button[title="Live Preview"]');
      await page.locator('.preview-modal').waitFor();
      await page.close();
    });
  }
});

describe('project files of other shapes', () => {
  const WIDGET = { id: 'w', type: 'gauge', label: 'G', x: 0, y: 0, width: 120, height: 120 };
  const withoutType = { ...WIDGET };
  delete withoutType.type;
  // [what the file holds, its text, the reason shown]
  const CASES = [
    ['a screen without widgets', { screens: [{ id: 's', name: 'S' }] }, 'screens[0].widgets is missing'],
    ['screens: [null]', { screens: [null] }, 'screens[0] is not an object'],
    ['tags as an object', { tags: { level: 'x' } }, 'tags is not a list'],
    ['alarms: [null]', { alarms: [null] }, 'alarms[0] is not an object'],
    ['a widget without type', { screens: [{ id: 's', name: 'S', widgets: [withoutType] }] }, 'screens[0].widgets[0].type is missing'],
  ];
  for (const [name, file, reason] of CASES) {
    test(`a file with ${name} is refused and the open project stays`, async () => {
      const { page, shell, designer } = await fresh();
      await designer.drop('indicator', 100, 100);
      shell.fileText = JSON.stringify(file);
      await page.getByRole('button', { name: 'Open', exact: true }).click();
      assert.equal(await expectToast(page, 'Load failed'), `\u2715 Load failed: ${reason}`);

      // Every panel that would draw the file's values draws the project kept.
      await page.locator('.sidebar-header', { hasText: 'Alarms' }).click();
      await designer.clickWidget(0);
      assert.equal(await page.locator('.sidebar-right .sidebar-header').textContent(), 'Widget Properties');
      const saved = await save(page, shell);
      assert.deepEqual(saved.screens[0].widgets.map((widget) => widget.type), ['indicator']);
      assert.deepEqual([saved.tags, saved.alarms], [[], []]);
      await page.close();
    });
  }

  test('a region that throws while drawing shows its notice there alone, and the project is kept', async () => {
    const { page, shell, designer } = await fresh();
    await designer.drop('gauge', 100, 100);
    // The zoom label rounds its percentage; with rounding broken, zooming
    // breaks drawing the canvas, while the properties of the gauge stay.
    await page.evaluate(() => {
      window.realRound = Math.round;
      Math.round = () => {
        throw new Error('drawing broke');
      };
    });
    await page.click('button[title="Zoom In"]');
    assert.equal(await page.locator('.region-failure > div').textContent(), 'The canvas could not be drawn: Error: drawing broke');
    assert.equal(await page.locator('.sidebar-right .sidebar-header').textContent(), 'Widget Properties');
    assert.deepEqual((await save(page, shell)).screens[0].widgets.map((widget) => widget.type), ['gauge']);

    await page.evaluate(() => {
      Math.round = window.realRound;
    });
    await page.getByRole('button', { name: 'Try again' }).click();
    await designer.expectWidgetCount(1).expectVisible('.region-failure', false);
    assert.equal(await page.locator('.canvas-toolbar-label').first().textContent(), '110%');
    await page.close();
  });
});

describe('saving while the project changes', () => {
  test('a screen added while the write is pending leaves the project unsaved, and the guard warns', async () => {
    const { page, shell } = await fresh();
    // The shell holds the write's answer until the test lets it go.
    let finishWrite;
    const writing = new Promise((started) => {
      shell.on('save_project_data', ({ data }) => {
        shell.saved = JSON.parse(data);
        const answer = new Promise((resolve) => {
          finishWrite = resolve;
        });
        started();
        return answer;
      });
    });
    await page.click(SAVE_BUTTON);
    await writing;
    await page.getByRole('button', { name: '+ Screen' }).click();
    finishWrite();
    await expectToast(page, 'Project saved');
    assert.equal(shell.saved.screens.length, 1);
    assert.equal(await page.locator('.dirty-dot').count(), 1);
    const guarded = () =>
      page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
    assert.equal(await guarded(), true);

    // A save with nothing changing meanwhile clears the mark.
    shell.on('save_project_data', ({ data }) => {
      shell.saved = JSON.parse(data);
    });
    await page.click('.toast');
    await save(page, shell);
    assert.equal(shell.saved.screens.length, 2);
    assert.equal(await page.locator('.dirty-dot').count(), 0);
    assert.equal(await guarded(), false);
    await page.close();
  });
});
