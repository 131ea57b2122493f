// A project built in the designer, saved, exported and opened again through
// the real back end: the file, the export request and the exported page come
// back the same.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { hasBackEnd } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const skip = hasBackEnd() ? plcBridgeMissing : 'build/bin/hmi-invoke is not built';

function section(page, title) {
  return page.locator('.sidebar-header', { hasText: title });
}

function propertyRow(page, label) {
  return page.locator('.prop-row', { has: page.locator('.prop-label', { hasText: new RegExp(`^${label}$`) }) });
}

/** Runs the action and waits for its toast, failing on an error toast. */
async function expectToast(page, action, text) {
  await action();
  const toast = page.locator('.toast', { hasText: text });
  await Promise.race([
    toast.waitFor(),
    page
      .locator('.toast-error')
      .waitFor()
      .then(async () => assert.fail(await page.textContent('.toast'))),
  ]);
  assert.equal(await toast.textContent(), `\u2713 ${text}`);
}

async function waitForFile(path) {
  for (let i = 0; i < 100; i++) {
    try {
      return await readFile(path, 'utf8');
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`${path} was not written`);
}

async function addAlarm(page, variable, message) {
  await section(page, 'Alarms').click();
  await page.getByRole('button', { name: '+ Add', exact: true }).click();
  const form = page.locator('.alarm-form');
  await form.locator('select').nth(1).selectOption('critical');
  await form.locator('input[placeholder="Or type variable name..."]').fill(variable);
  await form.locator('input[placeholder="Custom message (optional)"]').fill(message);
  await form.getByRole('button', { name: 'Add' }).click();
}

/** Adds a language in the open Languages section. */
async function addLanguage(page, code) {
  await page.getByRole('button', { name: '+ Add Language' }).click();
  await page.locator('input[placeholder=\'e.g. "id", "ja", "de"\']').fill(code);
  await page.keyboard.press('Enter');
}

describe('save, export and open through the back end', { skip }, () => {
  let bridge;
  let folder;
  before(async () => {
    bridge = await startPlcBridge([
      { name: 'motor_speed', type: 'REAL', value: 12.5 },
      { name: 'pump_alarm', type: 'BOOL', value: false },
    ]);
    folder = await mkdtemp(join(tmpdir(), 'designer-round-trip-'));
  });
  after(async () => {
    await bridge?.close();
    await rm(folder, { recursive: true, force: true });
  });

  test('the opened project saves and exports exactly as it was saved and exported', async () => {
    const projectPath = join(folder, 'line.thmi');
    const pagePath = join(folder, 'line.html');
    const { page, shell, designer } = await openDesigner(session.context, session.baseUrl);
    shell
      .on('plugin:dialog|save', ({ options }) => (options.title === 'Export HMI' ? pagePath : projectPath))
      .on('plugin:dialog|open', () => projectPath);

    const save = () => page.click('button[title="Save Project (Cmd+S)"]');
    const exportPage = () => page.getByRole('button', { name: 'Export HTML' }).click();

    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row', { hasText: 'motor_speed' }).click();
    await page.getByRole('button', { name: '+ Add as Tag' }).click();
    await designer.drop('gauge', 80, 80).drop('slider', 380, 80).drop('text', 80, 320).drop('button', 380, 320);
    await propertyRow(page, 'Label').locator('input').fill('Start');
    await designer.dragOntoWidget('.plc-tag-row', 0).expectWidget(0, { boundTo: 'motor_speed' });
    await designer
      .dragOntoWidget('.plc-variable-row[title="pump_alarm"]', 3)
      .expectWidget(3, { boundTo: 'pump_alarm' });
    await addAlarm(page, 'pump_alarm', 'Pump stopped');
    await section(page, 'Languages').click();
    await addLanguage(page, 'de');
    await page.fill('input[aria-label="de: Start"]', 'Starten');

    await expectToast(page, save, 'Project saved');
    const savedText = await readFile(projectPath, 'utf8');
    await expectToast(page, exportPage, `Exported to ${pagePath}`);
    const exportedText = await readFile(pagePath, 'utf8');
    const exportRequest = shell.callsOf('export_hmi').at(-1).request;

    const saved = JSON.parse(savedText);
    assert.deepEqual(
      saved.screens[0].widgets.map((widget) => [widget.type, widget.variableName]),
      [
        ['gauge', 'motor_speed'],
        ['slider', ''],
        ['text', ''],
        ['button', 'pump_alarm'],
      ],
    );
    assert.deepEqual(
      saved.tags.map((tag) => tag.plcVariable),
      ['motor_speed'],
    );
    assert.deepEqual(
      saved.alarms.map((alarm) => [alarm.variableName, alarm.severity, alarm.message]),
      [['pump_alarm', 'critical', 'Pump stopped']],
    );
    assert.deepEqual(saved.translations, { de: { Start: 'Starten' } });
    assert.ok(exportedText.includes('Pump stopped'), 'the exported page carries the alarm');

    // Change the project, so that opening the file must bring the saved one back.
    await designer.drop('indicator', 600, 200);
    await addLanguage(page, 'fr');
    await designer.answerQuestions(true);
    await expectToast(
      page,
      () => page.getByRole('button', { name: 'Open', exact: true }).click(),
      `Opened ${projectPath}`,
    );
    assert.deepEqual(
      designer.questions.map((question) => question.split('\n')[0]),
      ['This project has unsaved changes.'],
    );
    await designer.expectWidgetCount(4);

    await rm(projectPath);
    await rm(pagePath);
    // The opened file's path is kept, so this save asks nothing.
    const saveDialogs = shell.callsOf('plugin:dialog|save').length;
    await save();
    assert.equal(await waitForFile(projectPath), savedText);
    assert.equal(shell.callsOf('plugin:dialog|save').length, saveDialogs);
    await exportPage();
    assert.equal(await waitForFile(pagePath), exportedText);
    assert.deepEqual(shell.callsOf('export_hmi').at(-1).request, exportRequest);
    await page.close();
  });
});
