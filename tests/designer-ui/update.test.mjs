// The toolbar's update in Chromium and WebKitGTK: while the update downloads
// the user can cancel it from the toolbar, which closes the update's handle
// (the shell stops the download on that) and gives the button back.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const UPDATE = { rid: 4, currentVersion: '1.0.1', version: '1.2.0', body: 'Faster export', rawJson: {} };

test('a download the user cancels ends with a plain notice and the button back', async () => {
  const { page, shell } = await openDesigner(session.context, session.baseUrl);
  let endDownload = () => {};
  shell
    .on('plugin:updater|check', () => UPDATE)
    .on('plugin:updater|download_and_install', () => new Promise((_, reject) => (endDownload = reject)))
    .on('plugin:resources|close', () => {
      endDownload(new Error('the update download was cancelled'));
      return null;
    });
  const questions = [];
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void dialog.accept();
  });
  const checkButton = page.locator('button[title="Check for Updates"]');
  const cancel = page.getByRole('button', { name: 'Cancel Update' });
  assert.equal(await cancel.count(), 0);

  await checkButton.click();
  await cancel.waitFor();
  assert.equal(questions.length, 1);
  assert.equal(await checkButton.isDisabled(), true);
  await cancel.press('Enter');
  await page.locator('.toast', { hasText: 'Update download cancelled' }).waitFor();

  assert.deepEqual(shell.callsOf('plugin:resources|close'), [{ rid: 4 }]);
  assert.equal(shell.callsOf('plugin:process|restart').length, 0);
  assert.equal(await cancel.count(), 0);
  assert.equal(await checkButton.isDisabled(), false);
  assert.equal(await checkButton.textContent(), 'Check for Updates');
  await page.close();
});
