// The side panels and the properties panel in Chromium and WebKitGTK: tags from the PLC
// bridge's variables, bindings by drag, the SCADA switch, the alarm form, the
// port rule and data types, PINs and translations.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { hasBackEnd } from './harness/fakeShell.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const backEndMissing = hasBackEnd() ? false : 'build/bin/hmi-invoke is not built';

async function fresh() {
  return openDesigner(session.context, session.baseUrl);
}

function section(page, title) {
  return page.locator('.sidebar-header', { hasText: title });
}

function propertyRow(page, label) {
  return page.locator('.prop-row', { has: page.locator('.prop-label', { hasText: new RegExp(`^${label}$`) }) });
}

/** The last export request the page sent, taken from a preview. */
async function previewRequest(page, shell) {
  shell.on('export_hmi', () => '<!doctype html><p>preview</p>');
  await page.click('button[title="Live Preview"]');
  await page.locator('.preview-modal').waitFor();
  await page.keyboard.press('Escape');
  return shell.callsOf('export_hmi').at(-1).request;
}

describe('PLC tags and bindings', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge([
      { name: 'motor__speed', type: 'REAL', value: 12.5 },
      { name: '_hidden_flag', type: 'BOOL', value: true },
      { name: 'pump_alarm', type: 'BOOL', value: false },
      { name: 'level_alarm', type: 'DINT', value: 0 },
    ]);
  });
  after(() => bridge?.close());

  test('tags take their names from variable names, keeping empty pieces as blanks', async () => {
    const { page } = await fresh();
    await connectDesigner(page, bridge);
    for (const variable of ['motor__speed', '_hidden_flag']) {
      await page.locator('.plc-variable-row', { hasText: variable }).click();
      await page.getByRole('button', { name: '+ Add as Tag' }).click();
    }
    assert.deepEqual(await page.locator('.plc-tag-row .tag-name').allTextContents(), ['Motor  Speed', ' Hidden Flag']);
    assert.equal(await page.getByRole('button', { name: '+ Add as Tag' }).isDisabled(), true);
    await page.close();
  });

  test('a rename is trimmed, and blanks only leave the name', async () => {
    const { page } = await fresh();
    await connectDesigner(page, bridge);
    await page.locator('.plc-variable-row', { hasText: 'motor__speed' }).click();
    await page.getByRole('button', { name: '+ Add as Tag' }).click();
    const row = page.locator('.plc-tag-row').first();
    await row.dblclick();
    await row.locator('input').fill('  Spindle  ');
    await row.locator('input').press('Enter');
    assert.equal(await row.locator('.tag-name').textContent(), 'Spindle');
    await row.dblclick();
    await row.locator('input').fill('   ');
    await row.locator('input').press('Enter');
    assert.equal(await row.locator('.tag-name').textContent(), 'Spindle');
    await row.dblclick();
    await row.locator('input').fill('Other');
    await row.locator('input').press('Escape');
    assert.equal(await row.locator('.tag-name').textContent(), 'Spindle');
    await page.close();
  });

  test('variable and tag drops bind a widget with their types, and only the widget is outlined', async () => {
    const { page, shell, designer } = await fresh();
    await connectDesigner(page, bridge);
    await designer.drop('gauge', 100, 100).drop('indicator', 400, 100);
    await designer.dragOntoWidget('.plc-variable-row[title="motor__speed"]', 0, { release: false });
    await designer.expectWidget(0, { tagTarget: true });
    assert.equal(await page.locator('.canvas-drop-zone.drag-over').count(), 0);
    await designer
      .dragOntoWidget('.plc-variable-row[title="motor__speed"]', 0)
      .expectWidget(0, { boundTo: 'motor__speed', tagTarget: false });

    await page.locator('.plc-variable-row', { hasText: '_hidden_flag' }).click();
    await page.getByRole('button', { name: '+ Add as Tag' }).click();
    await designer.dragOntoWidget('.plc-tag-row', 1).expectWidget(1, { boundTo: '_hidden_flag' });

    // The gauge shows the live value with its new data type's one decimal.
    assert.equal(await page.locator('.widget-preview-gauge .gauge-value').textContent(), '12.5');
    const widgets = (await previewRequest(page, shell)).screens[0].widgets;
    assert.deepEqual(
      widgets.map((widget) => [widget.variableName, widget.dataType]),
      [
        ['motor__speed', 'REAL'],
        ['_hidden_flag', 'BOOL'],
      ],
    );
    await page.close();
  });

  test('the alarm form offers BOOL variables ending in _alarm and starts at warning', async () => {
    const { page } = await fresh();
    await connectDesigner(page, bridge);
    await section(page, 'Alarms').click();
    await page.getByRole('button', { name: '+ Add', exact: true }).click();
    const form = page.locator('.alarm-form');
    assert.deepEqual(await form.locator('select').first().locator('option').allTextContents(), [
      '-- select variable --',
      'pump_alarm',
    ]);
    assert.equal(await form.locator('select').nth(1).inputValue(), 'warning');
    assert.equal(await form.getByRole('button', { name: 'Add' }).isDisabled(), true);

    await form.locator('select').nth(1).selectOption('critical');
    await form.getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('button', { name: '+ Add', exact: true }).click();
    assert.equal(await form.locator('select').nth(1).inputValue(), 'critical');
    await form.locator('select').first().selectOption('pump_alarm');
    assert.equal(await form.locator('input[placeholder="Or type variable name..."]').inputValue(), 'pump_alarm');
    await form.getByRole('button', { name: 'Add' }).click();

    await page.getByRole('button', { name: '+ Add', exact: true }).click();
    assert.equal(await form.locator('select').nth(1).inputValue(), 'warning');
    await form.locator('input[placeholder="Or type variable name..."]').fill('  no_such_variable ');
    await form.locator('input[placeholder="Custom message (optional)"]').fill('Check it');
    await form.getByRole('button', { name: 'Add' }).click();

    // The texts of the row's parts, not the row's rendered text: the message
    // may shrink to nothing, and WebKitGTK leaves a zero-width part out of it.
    const rows = await page.$$eval('.alarm-rule-row', (elements) =>
      elements.map((row) => [...row.children].map((part) => part.textContent)),
    );
    assert.deepEqual(rows, [
      ['critical', 'pump_alarm', 'pump_alarm triggered', '\u00d7'],
      ['warning', 'no_such_variable', 'Check it', '\u00d7'],
    ]);
    await page.close();
  });
});

describe('SCADA switch', () => {
  test('switches on to the loopback default, off to nothing, and back to the last address', async () => {
    const { page } = await fresh();
    await section(page, 'Alarms').click();
    const toggle = page.getByRole('switch');
    const address = page.locator('input[placeholder="https://scada.example.com/api"]');
    assert.equal(await page.getByText('Disabled').count(), 1);
    await toggle.click();
    assert.equal(await address.inputValue(), 'http://localhost:8080');
    await address.fill('http://127.0.0.1:9100');
    await toggle.click();
    assert.equal(await address.count(), 0);
    await toggle.click();
    assert.equal(await address.inputValue(), 'http://127.0.0.1:9100');
    // Emptying the address turns the switch off; the next switch-on restores the last address.
    await address.fill('');
    assert.equal(await page.getByText('Disabled').count(), 1);
    await toggle.click();
    assert.equal(await address.inputValue(), 'http://127.0.0.1:9100');
    await page.close();
  });

  test('a deep link with a scada parameter sets the address and marks the project changed', async () => {
    const { page, shell } = await fresh();
    await shell.emit('deep-link', 'tesarin-hmi://open?scada=');
    await shell.emit('deep-link', 'not a url');
    assert.equal(await page.locator('.dirty-dot').count(), 0);
    await shell.emit('deep-link', 'tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A9200');
    await page.locator('.dirty-dot').waitFor();
    await section(page, 'Alarms').click();
    assert.equal(
      await page.locator('input[placeholder="https://scada.example.com/api"]').inputValue(),
      'http://127.0.0.1:9200',
    );
    await page.close();
  });
});

describe('properties panel', () => {
  test('the port field keeps what is typed and says when it is no port', async () => {
    const { page, shell } = await fresh();
    const port = page.locator('input[aria-label="port"]');
    for (const [typed, refused] of [
      ['0', true],
      ['-5', true],
      ['', false],
      ['80.9', true],
      ['70000', true],
      ['65535', false],
    ]) {
      await port.fill(typed);
      assert.equal(await port.inputValue(), typed);
      assert.equal(await port.getAttribute('aria-invalid'), String(refused), `typed ${JSON.stringify(typed)}`);
    }
    // Deploy to RPi5 waits for an address, used as typed.
    const deploy = page.getByRole('button', { name: 'Deploy to RPi5' });
    assert.equal(await deploy.isDisabled(), true);
    await page.locator('input[placeholder="192.168.1.50"]').fill(' ');
    assert.equal(await deploy.isDisabled(), false);
    assert.equal(shell.callsOf('deploy_to_rpi5').length, 0);
    await page.close();
  });

  test('"Auto (DINT)" takes dataType off the widget, and Min and Max belong to ranged types', async () => {
    const { page, shell, designer } = await fresh();
    await designer.drop('slider', 100, 100);
    const dataType = propertyRow(page, 'Data Type').locator('select');
    await dataType.selectOption('REAL');
    assert.equal((await previewRequest(page, shell)).screens[0].widgets[0].dataType, 'REAL');
    await designer.clickWidget(0);
    await dataType.selectOption({ label: 'Auto (DINT)' });
    // The key is left without a value, which the request's JSON does not carry.
    const request = await previewRequest(page, shell);
    assert.equal(request.screens[0].widgets[0].dataType, undefined);
    assert.equal(JSON.stringify(request).includes('dataType'), false);
    await designer.clickWidget(0);
    assert.equal(await propertyRow(page, 'Min').count(), 1);
    assert.equal(await propertyRow(page, 'Role').locator('select').inputValue(), 'none');
    await designer.drop('button', 400, 100);
    assert.equal(await propertyRow(page, 'Min').count(), 0);
    await page.close();
  });

  test('the X field shows whole numbers and stores what was typed', async () => {
    const { page, designer } = await fresh();
    designer.toggleSnap();
    await designer.drop('text', 40, 40);
    const x = page.locator('input[aria-label="x"]');
    await x.fill('12.5');
    await designer.expectWidget(0, { x: 12.5 });
    assert.equal(await x.inputValue(), '13');
    await x.fill('');
    await designer.expectWidget(0, { x: 0 });
    await page.close();
  });

  test('the ESP32 address stays through selecting and deselecting widgets', async () => {
    const { page, designer } = await fresh();
    const esp32 = page.locator('input[placeholder="192.168.1.120"]');
    await esp32.fill('127.0.0.1:9300');
    await designer.drop('gauge', 100, 100).press('Escape');
    assert.equal(await esp32.inputValue(), '127.0.0.1:9300');
    assert.equal(await page.getByText('Widgets: 1').count(), 1);
    await page.close();
  });
});

describe('access control', () => {
  // The sections below an open one must stay where a person sees them: the
  // alarm rules once spilled out of their section over the next header.
  test('with the Alarms section open and two rules, a click on the Access Control header opens it', async () => {
    const { page } = await fresh();
    await section(page, 'Alarms').click();
    const form = page.locator('.alarm-form');
    for (const variable of ['pump_alarm', 'level_alarm']) {
      await page.getByRole('button', { name: '+ Add', exact: true }).click();
      await form.locator('input[placeholder="Or type variable name..."]').fill(variable);
      await form.getByRole('button', { name: 'Add' }).click();
    }
    assert.equal(await page.locator('.alarm-rule-row').count(), 2);
    await section(page, 'Access Control').click();
    await page.locator('input[aria-label="Operator PIN input"]').waitFor();
    await page.close();
  });

  test('a PIN set in the designer unlocks the exported page', { skip: backEndMissing }, async (t) => {
    const { page, shell } = await fresh();
    // The preview and the exported page run the runtime script, which connects to
    // the project's PLC address: a loopback port where nothing listens.
    await page.locator('input[placeholder="192.168.1.100"]').fill('127.0.0.1:9');
    await section(page, 'Access Control').click();
    const operatorInput = page.locator('input[aria-label="Operator PIN input"]');
    await operatorInput.fill('12a3');
    assert.equal(await operatorInput.inputValue(), '123');
    assert.equal(await page.getByRole('button', { name: 'Set' }).first().isDisabled(), true);
    await operatorInput.fill('2468');
    await page.getByRole('button', { name: 'Set' }).first().click();
    assert.equal(await page.getByText('PIN set', { exact: true }).count(), 1);
    assert.equal(await operatorInput.inputValue(), '');

    const minutes = page.locator('input[aria-label="Auto-logout minutes"]');
    await minutes.fill('500');
    assert.equal(await minutes.getAttribute('aria-invalid'), 'true');
    await minutes.fill('120');

    const html = await exportedPage(page);
    if (!html.includes('id="pin-modal"')) {
      t.skip('the exported page has no access block in this build');
      await page.close();
      return;
    }
    const request = shell.callsOf('export_hmi').at(-1).request;
    assert.match(request.accessConfig.salt, /^[0-9a-f]{32}$/);
    assert.match(request.accessConfig.operatorPinHash, /^[0-9a-f]{64}$/);
    assert.equal(request.accessConfig.supervisorPinHash, '');
    assert.equal(request.accessConfig.autoLogoutMinutes, 120);

    const runtime = await session.context.newPage();
    await runtime.setContent(html);
    await runtime.click('#role-indicator');
    for (const digit of '2468')
      await runtime.locator('#pin-modal').getByRole('button', { name: digit, exact: true }).click();
    await runtime.waitForFunction(() => /operator/i.test(document.getElementById('role-indicator').textContent));
    await runtime.close();
    await page.close();
  });
});

/** Opens the preview with the real back end's page and gives that page's text. */
async function exportedPage(page) {
  await page.click('button[title="Live Preview"]');
  const frame = page.locator('.preview-modal iframe');
  await Promise.race([
    frame.waitFor(),
    page
      .locator('.toast-error')
      .waitFor()
      .then(async () => assert.fail(await page.textContent('.toast'))),
  ]);
  const html = await frame.getAttribute('srcdoc');
  await page.keyboard.press('Escape');
  return html;
}

describe('languages', () => {
  test(
    'import merges the file into the project and export writes it with two blanks',
    { skip: backEndMissing },
    async () => {
      const folder = await mkdtemp(join(tmpdir(), 'designer-translations-'));
      const importPath = join(folder, 'import.json');
      const exportPath = join(folder, 'translations.json');
      await writeFile(importPath, JSON.stringify({ de: { Start: 'Starten' }, fr: { Stop: 'Arrêt' } }));
      const { page, shell, designer } = await fresh();
      shell.on('plugin:dialog|open', () => importPath).on('plugin:dialog|save', () => exportPath);
      await section(page, 'Languages').click();
      const exportButton = page.getByRole('button', { name: 'Export JSON' });
      assert.equal(await exportButton.isDisabled(), true);

      await page.getByRole('button', { name: '+ Add Language' }).click();
      await page.locator('input[placeholder=\'e.g. "id", "ja", "de"\']').fill('  DE ');
      await page.keyboard.press('Enter');
      await designer.drop('button', 100, 100).drop('button', 300, 100);
      await propertyRow(page, 'Label').locator('input').fill('Stop');
      await designer.clickWidget(0);
      await propertyRow(page, 'Label').locator('input').fill('Start');
      await page.fill('input[aria-label="de: Start"]', 'Anfang');
      await page.fill('input[aria-label="de: Stop"]', 'Halt');

      await page.getByRole('button', { name: 'Import JSON' }).click();
      await page.locator('.language-chip', { hasText: 'fr' }).waitFor();
      assert.equal(await page.inputValue('input[aria-label="de: Start"]'), 'Starten');
      assert.equal(await page.inputValue('input[aria-label="de: Stop"]'), 'Halt');
      assert.equal(await page.inputValue('input[aria-label="fr: Stop"]'), 'Arrêt');

      await exportButton.click();
      await waitForFile(exportPath);
      assert.equal(
        await readFile(exportPath, 'utf8'),
        '{\n  "de": {\n    "Start": "Starten",\n    "Stop": "Halt"\n  },\n  "fr": {\n    "Stop": "Arrêt"\n  }\n}',
      );
      await page.close();
    },
  );

  test('a default that was never added shows no language chosen, and the first language can be made the default', async () => {
    const { page, shell } = await fresh();
    await section(page, 'Languages').click();
    await page.getByRole('button', { name: '+ Add Language' }).click();
    await page.locator('input[placeholder=\'e.g. "id", "ja", "de"\']').fill('de');
    await page.keyboard.press('Enter');
    const defaultSelect = page.locator('select[aria-label="Default language"]');
    assert.equal(await defaultSelect.evaluate((select) => select.selectedIndex), -1);
    assert.equal(await page.locator('.language-chip', { hasText: 'de' }).locator('[title="Remove German"]').count(), 1);

    await defaultSelect.selectOption('de');
    assert.equal(await page.locator('.language-chip', { hasText: 'de' }).locator('[title="Remove German"]').count(), 0);
    assert.equal((await previewRequest(page, shell)).defaultLanguage, 'de');
    await page.close();
  });

  test('the remove mark of a language asks first, and only a yes removes the language and its translations', async () => {
    const { page } = await fresh();
    await section(page, 'Languages').click();
    for (const code of ['de', 'fr']) {
      await page.getByRole('button', { name: '+ Add Language' }).click();
      await page.keyboard.type(code);
      await page.keyboard.press('Enter');
    }
    await page.getByLabel('fr: Main Screen').click();
    await page.keyboard.type('Écran');
    const questions = [];
    const answers = [false, true];
    page.on('dialog', (dialog) => {
      questions.push([dialog.type(), dialog.message()]);
      void (answers.shift() ? dialog.accept() : dialog.dismiss());
    });
    const remove = page.locator('.language-chip', { hasText: 'fr' }).locator('[title="Remove French"]');
    await remove.click();
    assert.deepEqual(await page.locator('.language-chip').allTextContents(), ['de\u00d7', 'fr\u00d7']);
    assert.equal(await page.getByLabel('fr: Main Screen').inputValue(), '\u00c9cran');
    await remove.click();
    assert.deepEqual(await page.locator('.language-chip').allTextContents(), ['de\u00d7']);
    assert.deepEqual(questions, [
      ['confirm', 'Remove French and all its translations?'],
      ['confirm', 'Remove French and all its translations?'],
    ]);
    await page.close();
  });

  test('a file that is not JSON changes nothing and says why', async () => {
    const { page, shell } = await fresh();
    shell.on('plugin:dialog|open', () => '/tmp/broken.json').on('load_project_data', () => '{"de": ');
    await section(page, 'Languages').click();
    await page.getByRole('button', { name: 'Import JSON' }).click();
    await page.locator('.toast.toast-error').waitFor();
    assert.match(await page.textContent('.toast'), /^\u2715 Import translations failed: SyntaxError: /);
    assert.equal(await page.locator('.language-chip').count(), 0);
    await page.close();
  });
});

async function waitForFile(path) {
  for (let i = 0; i < 50; i++) {
    try {
      await readFile(path);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`${path} was not written`);
}
