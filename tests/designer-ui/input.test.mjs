// What the designer takes from the user and from elsewhere: numbers typed
// key by key, drops from other pages, project files of other shapes, a
// drawing error in one region, and edits made while a save is writing.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { hasBackEnd } from './harness/fakeShell.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { fieldMessage, typeInto } from './support/fields.mjs';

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

describe('number fields take numbers as they are typed', () => {
  // Typed key by key, every keystroke whose text reads as a value stores it,
  // and text the field refuses leaves the value from before the edit (never
  // the "1e40" of "1e400"), while the field says why it took no more.
  // [field, keys typed, value stored, text the field holds while focused, its message]
  const WIDGET_CASES = [
    ['min', '-20', -20, '-20', null],
    ['max', '-0.5', -0.5, '-0.5', null],
    ['max', '1.50', 1.5, '1.50', null],
    ['x', '-5', -5, '-5', null],
    ['x', '1e2', 100, '1e2', null],
    ['x', '12.5', 12.5, '13', null],
    ['x', '1e400', 100, '1e400', 'Number too large'],
    ['x', '12a', 100, '12a', 'Not a number'],
    ['y', '-', 100, '-', null],
    ['height', '', 0, '', null],
    ['fontSize', '-1', -1, '-1', null],
  ];
  for (const [field, keys, stored, shown, message] of WIDGET_CASES) {
    test(`${field}: typing ${JSON.stringify(keys)} stores ${stored}`, async () => {
      const { page, shell, designer } = await fresh();
      await designer.drop('gauge', 100, 100);
      const selector = `input[aria-label="${field}"]`;
      await typeInto(page, selector, keys);
      assert.equal(await page.inputValue(selector), shown);
      assert.equal(await fieldMessage(page, selector), message);
      assert.equal((await save(page, shell)).screens[0].widgets[0][field], stored);
      await page.close();
    });
  }

  const PORT_RANGE = 'Whole number from 1 to 65535';
  const PORT_CASES = [
    ['9000', 9000, '9000', null],
    ['-5', 8080, '-5', PORT_RANGE],
    ['0', 8080, '0', PORT_RANGE],
    ['', 8080, '', null],
    ['80.9', 8080, '80.9', PORT_RANGE],
    ['70000', 8080, '70000', PORT_RANGE],
    ['-', 8080, '-', null],
  ];
  for (const [keys, stored, shown, message] of PORT_CASES) {
    test(`port: typing ${JSON.stringify(keys)} stores ${stored}`, async () => {
      const { page, shell } = await fresh();
      await typeInto(page, 'input[aria-label="port"]', keys);
      assert.equal(await page.inputValue('input[aria-label="port"]'), shown);
      assert.equal(await fieldMessage(page, 'input[aria-label="port"]'), message);
      assert.equal((await save(page, shell)).rpi5Port, stored);
      await page.close();
    });
  }

  test('port: select all, Delete and "9000" give 9000, with the caret where the typing goes', async () => {
    const { page, shell } = await fresh();
    await page.click('input[aria-label="port"]');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    assert.equal(await page.inputValue('input[aria-label="port"]'), '');
    await page.keyboard.type('9000');
    assert.equal(await page.inputValue('input[aria-label="port"]'), '9000');
    assert.equal((await save(page, shell)).rpi5Port, 9000);
    await page.close();
  });

  test('port: a port no device can have is said at the field, and no deploy sends it', async () => {
    const { page, shell } = await fresh();
    shell.on('export_hmi', () => '<html></html>').on('deploy_to_rpi5', () => 'Deployed to RPi5 successfully');
    await page.click('input[placeholder="192.168.1.50"]');
    await page.keyboard.type('127.0.0.1');
    await typeInto(page, 'input[aria-label="port"]', '70000');
    await page.keyboard.press('Tab');
    // The refused text stays after the field is left, with its reason.
    assert.equal(await page.inputValue('input[aria-label="port"]'), '70000');
    assert.equal(await fieldMessage(page, 'input[aria-label="port"]'), PORT_RANGE);
    const deploy = page.getByRole('button', { name: 'Deploy to RPi5' });
    assert.equal(await deploy.isDisabled(), true);
    await deploy.click({ force: true });

    await typeInto(page, 'input[aria-label="port"]', '9000');
    assert.equal(await fieldMessage(page, 'input[aria-label="port"]'), null);
    await deploy.click();
    assert.equal(await expectToast(page, 'Deployed'), '\u2713 Deployed to RPi5 at 127.0.0.1:9000');
    assert.deepEqual(
      shell.callsOf('deploy_to_rpi5').map((args) => args.port),
      [9000],
    );
    await page.close();
  });

  describe('the auto-logout minutes', () => {
    const MINUTES = 'input[aria-label="Auto-logout minutes"]';

    /** Opens Access Control and sets the operator PIN, so that the minutes reach the project file. */
    async function withPin(page) {
      await page.locator('.sidebar-header', { hasText: 'Access Control' }).click();
      await page.click('input[aria-label="Operator PIN input"]');
      await page.keyboard.type('2468');
      await page.getByRole('button', { name: 'Set' }).first().click();
      await page.getByText('PIN set', { exact: true }).waitFor();
    }

    test('can be emptied and typed anew: Backspace, 3, 0 give 30', async () => {
      const { page, shell } = await fresh();
      await withPin(page);
      await page.click(MINUTES);
      await page.keyboard.press('End');
      await page.keyboard.press('Backspace');
      assert.equal(await page.inputValue(MINUTES), '');
      await page.keyboard.type('30');
      assert.equal(await page.inputValue(MINUTES), '30');
      assert.equal((await save(page, shell)).accessConfig.autoLogoutMinutes, 30);
      await page.close();
    });

    test('text out of range stays as typed with its reason, and the minutes before it stay', async () => {
      const { page, shell } = await fresh();
      await withPin(page);
      // Leaving the field takes the 2 as the minutes that stand.
      await typeInto(page, MINUTES, '2');
      await page.keyboard.press('Tab');
      await typeInto(page, MINUTES, '-3');
      assert.equal(await page.inputValue(MINUTES), '-3');
      assert.equal(await fieldMessage(page, MINUTES), 'Whole number from 1 to 120');
      assert.equal((await save(page, shell)).accessConfig.autoLogoutMinutes, 2);
      await typeInto(page, MINUTES, '500');
      assert.equal(await page.inputValue(MINUTES), '500');
      assert.equal(await fieldMessage(page, MINUTES), 'Whole number from 1 to 120');
      assert.equal((await save(page, shell)).accessConfig.autoLogoutMinutes, 2);
      await page.close();
    });
  });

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
  for (const [type, added] of [
    ['knob', 0],
    ['constructor', 0],
    ['toString', 0],
    ['__proto__', 0],
    ['gauge', 1],
  ]) {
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
    [
      'a widget without type',
      { screens: [{ id: 's', name: 'S', widgets: [withoutType] }] },
      'screens[0].widgets[0].type is missing',
    ],
    ['a list at the top', [1, 2, 3], 'the file holds a list, not a project'],
    ['null at the top', null, 'the file holds null, not a project'],
  ];
  for (const [name, file, reason] of CASES) {
    test(`a file with ${name} is refused and the open project stays`, async () => {
      const { page, shell, designer } = await fresh();
      await designer.drop('indicator', 100, 100).answerQuestions(true);
      shell.fileText = JSON.stringify(file);
      await page.getByRole('button', { name: 'Open', exact: true }).click();
      assert.equal(await expectToast(page, 'Load failed'), `\u2715 Load failed: ${reason}`);
      await page.click('.toast');

      // Every panel that would draw the file's values draws the project kept.
      await page.locator('.sidebar-header', { hasText: 'Alarms' }).click();
      await designer.clickWidget(0);
      assert.equal(await page.locator('.sidebar-right .sidebar-header').textContent(), 'Widget Properties');
      const saved = await save(page, shell);
      assert.deepEqual(
        saved.screens[0].widgets.map((widget) => widget.type),
        ['indicator'],
      );
      assert.deepEqual([saved.tags, saved.alarms], [[], []]);
      // The refused file lent the project no path: the save asked where to go.
      assert.equal(shell.callsOf('plugin:dialog|save').length, 1);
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
    assert.equal(
      await page.locator('.region-failure > div').textContent(),
      'The canvas could not be drawn: Error: drawing broke',
    );
    assert.equal(await page.locator('.sidebar-right .sidebar-header').textContent(), 'Widget Properties');
    assert.deepEqual(
      (await save(page, shell)).screens[0].widgets.map((widget) => widget.type),
      ['gauge'],
    );

    await page.evaluate(() => {
      Math.round = window.realRound;
    });
    await page.getByRole('button', { name: 'Try again' }).click();
    await designer.expectWidgetCount(1).expectVisible('.region-failure', false);
    assert.equal(await page.locator('.canvas-toolbar-label').first().textContent(), '110%');
    await page.close();
  });
});

/** Waits until the condition on the test's side holds, as a person waits for the window to answer. */
async function until(condition) {
  for (let i = 0; i < 200 && !condition(); i++) await new Promise((resolve) => setTimeout(resolve, 25));
  assert.ok(condition(), 'the page did not get there');
}

describe('work is not lost on Open or on a failed save', () => {
  const OTHER_PROJECT = JSON.stringify({ screens: [{ id: 's', name: 'Other', widgets: [] }] });
  const QUESTION =
    'This project has unsaved changes.\n\nIf you open another project now, every change since the project was last saved is lost. Open another project anyway?';

  test('Open asks first while there are unsaved changes, and no keeps the work', async () => {
    const { page, shell, designer } = await fresh();
    shell.fileText = OTHER_PROJECT;
    await designer.drop('gauge', 100, 100).answerQuestions(false);
    await page.getByRole('button', { name: 'Open', exact: true }).click();
    await until(() => designer.questions.length === 1);
    assert.equal(designer.questions[0], QUESTION);
    await designer.expectWidgetCount(1);
    assert.equal(shell.callsOf('plugin:dialog|open').length, 0);
    assert.equal(await page.locator('.dirty-dot').count(), 1);

    await designer.answerQuestions(true);
    await page.getByRole('button', { name: 'Open', exact: true }).click();
    assert.equal(await expectToast(page, 'Opened'), `\u2713 Opened ${PROJECT_PATH}`);
    await designer.expectWidgetCount(0);
    assert.equal(await page.locator('.screen-tab').textContent(), 'Other');

    // Nothing unsaved, nothing to ask.
    await page.getByRole('button', { name: 'Open', exact: true }).click();
    await until(() => shell.callsOf('load_project_data').length === 2);
    assert.equal(designer.questions.length, 2);
    await page.close();
  });

  test('a save that cannot go into the opened file offers the save dialog, and the work goes where the user says', async () => {
    const { page, shell, designer } = await fresh();
    const written = [];
    let toastWhileAsked = null;
    shell
      .on('plugin:dialog|open', () => '/media/cd/line.thmi')
      .on('load_project_data', () => OTHER_PROJECT)
      .on('plugin:dialog|save', async () => {
        toastWhileAsked = await page.textContent('.toast');
        return '/home/ada/line.thmi';
      })
      .on('save_project_data', ({ path }) => {
        if (path.startsWith('/media/cd/')) throw 'Read-only file system (os error 30)';
        written.push(path);
      });
    await page.getByRole('button', { name: 'Open', exact: true }).click();
    await expectToast(page, 'Opened');
    await designer.drop('gauge', 100, 100);
    await page.click(SAVE_BUTTON);
    await expectToast(page, 'Project saved');
    assert.equal(toastWhileAsked, '\u2715 Save failed: Read-only file system (os error 30)');
    assert.deepEqual(
      shell.callsOf('plugin:dialog|save').map((args) => args.options.defaultPath),
      ['line.thmi'],
    );
    assert.deepEqual(written, ['/home/ada/line.thmi']);
    assert.equal(await page.locator('.dirty-dot').count(), 0);

    // The new place is the project's from now on.
    await page.click('.toast');
    await designer.drop('text', 300, 100);
    await page.click(SAVE_BUTTON);
    await expectToast(page, 'Project saved');
    assert.deepEqual(written, ['/home/ada/line.thmi', '/home/ada/line.thmi']);
    assert.equal(shell.callsOf('plugin:dialog|save').length, 1);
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
