// The designer fits the window sizes people use, 1280×720 and 1280×800 (the
// default) as well as 1600×1000: with every sidebar section open and full,
// each control lies whole inside its panel and the window and is the thing
// hit at its centre; sections keep the height of their content; the
// translation table shows the column being edited; every screen tab can be
// reached; a bound widget's variable label leaves its texts free.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { controlFindings, crampedSections, textsUnderVariableLabels } from './support/audit.mjs';
import { addLanguage, dropEveryWidget, expand, fillEverySection, FOUR_VARIABLES, setTheme } from './support/scenes.mjs';

const session = useDesignerSession();

const WINDOWS = [
  { width: 1280, height: 720 },
  { width: 1280, height: 800 },
  { width: 1600, height: 1000 },
];

async function fresh(size) {
  const opened = await openDesigner(session.context, session.baseUrl);
  await opened.page.setViewportSize(size);
  return opened;
}

describe('the left sidebar with every section open', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(FOUR_VARIABLES);
  });
  after(() => bridge?.close());

  for (const size of WINDOWS) {
    test(`at ${size.width}×${size.height} every control is whole, reachable and uncovered in both themes`, async () => {
      const { page } = await fresh(size);
      await fillEverySection(page, () => connectDesigner(page, bridge));
      for (const theme of ['dark', 'light']) {
        await setTheme(page, theme);
        await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished)));
        assert.deepEqual(await page.evaluate(crampedSections, '.sidebar-left > div'), [], `${theme}: sections`);
        assert.deepEqual(
          (await page.evaluate(controlFindings, { rootSelector: '.app-layout' })).unreachable,
          [],
          `${theme}: controls`,
        );
      }
      await page.close();
    });
  }

  test('at 1280×720 the address, a tag name and an alarm message show whole, and the last variable becomes a tag by a click', async () => {
    const { page } = await fresh(WINDOWS[0]);
    await fillEverySection(page, () => connectDesigner(page, bridge));
    const whole = (locator) => locator.evaluate((element) => element.scrollWidth <= element.clientWidth);
    assert.equal(await page.locator('input[placeholder="192.168.1.100"]').inputValue(), bridge.host);
    assert.equal(await whole(page.locator('input[placeholder="192.168.1.100"]')), true, 'the PLC address is cut');
    assert.equal(await whole(page.locator('.plc-tag-row .tag-name')), true, 'the tag name "Motor Speed" is cut');
    const message = page.locator('.alarm-rule-row [title="Temperature above limit"]');
    assert.equal(await whole(message), true, 'the alarm message is cut');

    await page.locator('.plc-variable-row', { hasText: 'High_Temp_alarm' }).click();
    await page.getByRole('button', { name: '+ Add as Tag' }).click();
    assert.deepEqual(await page.locator('.plc-tag-row .tag-name').allTextContents(), [
      'Motor Speed',
      'High Temp Alarm',
    ]);
    await page.close();
  });
});

describe('the translation table', () => {
  for (const codes of [
    ['de', 'fr'],
    ['de', 'fr', 'ja'],
  ]) {
    test(`with ${codes.length} languages at 1280×720 the table stays in its panel and each chip's column shows and takes typing`, async () => {
      const { page } = await fresh(WINDOWS[0]);
      await expand(page, 'Languages');
      for (const code of codes) await addLanguage(page, code);
      const panelBox = await page.locator('.sidebar-left').boundingBox();
      for (const code of codes) {
        // On the code, not the chip's middle, where its remove mark may lie.
        await page.locator('.language-chip', { hasText: code }).click({ position: { x: 8, y: 12 } });
        const field = page.getByLabel(`${code}: Main Screen`);
        const seen = await field.evaluate((input) => {
          const box = input.getBoundingClientRect();
          let scrolling = input.parentElement;
          while (!['auto', 'scroll'].includes(getComputedStyle(scrolling).overflowX))
            scrolling = scrolling.parentElement;
          const scroller = scrolling.getBoundingClientRect();
          return box.left >= scroller.left - 0.5 && box.right <= scroller.right + 0.5;
        });
        assert.equal(seen, true, `the ${code} column is scrolled out of sight`);
        const box = await field.boundingBox();
        assert.ok(
          box.x >= panelBox.x && box.x + box.width <= panelBox.x + panelBox.width,
          `the ${code} field leaves the sidebar`,
        );
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.keyboard.type(`Bild ${code}`);
        assert.equal(await field.inputValue(), `Bild ${code}`);
      }
      const table = await page
        .locator('.sidebar-left .translation-table')
        .evaluate((element) => element.parentElement.getBoundingClientRect().toJSON());
      assert.ok(
        table.left >= panelBox.x && table.right <= panelBox.x + panelBox.width + 0.5,
        'the table box leaves the sidebar',
      );
      await page.close();
    });
  }
});

describe('screen tabs', () => {
  test('with 30 screens every tab can be scrolled to with the wheel and clicked', async () => {
    const { page } = await fresh(WINDOWS[0]);
    for (let i = 1; i < 30; i++) await page.getByRole('button', { name: '+ Screen' }).click();
    const strip = await page.locator('.screen-tabs').boundingBox();
    assert.ok(strip.height <= 120, `the tab strip takes ${strip.height}px`);
    assert.deepEqual((await page.evaluate(controlFindings, { rootSelector: '.screen-tabs' })).unreachable, []);
    // Back to the top with the wheel, then down again to the last tab.
    await page.mouse.move(strip.x + strip.width / 2, strip.y + strip.height / 2);
    await page.mouse.wheel(0, -2000);
    const first = await page.locator('.screen-tab', { hasText: /^Main Screen/ }).boundingBox();
    await page.mouse.click(first.x + 20, first.y + first.height / 2);
    assert.match(await page.textContent('.screen-tab.active'), /^Main Screen/);
    await page.mouse.move(strip.x + strip.width / 2, strip.y + strip.height / 2);
    await page.mouse.wheel(0, 2000);
    const last = await page.locator('.screen-tab', { hasText: /^Screen 30/ }).boundingBox();
    assert.ok(
      last.y >= strip.y && last.y + last.height <= strip.y + strip.height + 0.5,
      'the wheel does not bring the last tab into view',
    );
    await page.mouse.click(last.x + 20, last.y + last.height / 2);
    assert.match(await page.textContent('.screen-tab.active'), /^Screen 30/);
    await page.close();
  });

  test('a screen whose name was deleted keeps a tab of at least 24×24 that a click activates', async () => {
    const { page } = await fresh(WINDOWS[0]);
    const name = page
      .locator('.prop-row', { has: page.locator('.prop-label', { hasText: /^Name$/ }) })
      .locator('input');
    await name.click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.press('Backspace');
    assert.equal(await name.inputValue(), '');
    await page.getByRole('button', { name: '+ Screen' }).click();
    const tab = page.locator('.screen-tab').first();
    const box = await tab.boundingBox();
    assert.ok(box.width >= 24 && box.height >= 24, `the nameless tab is ${box.width}×${box.height}`);
    const shown = await tab.evaluate((element) =>
      element.innerText.slice(
        0,
        element.innerText.length - (element.querySelector('.screen-tab-close')?.innerText.length ?? 0),
      ),
    );
    assert.notEqual(shown.trim(), '', 'the nameless tab shows nothing');
    await page.mouse.click(box.x + 12, box.y + box.height / 2);
    assert.equal(await page.locator('.screen-tab').first().getAttribute('class'), 'screen-tab active');
    assert.equal(await name.inputValue(), '');
    await page.close();
  });
});

test('a bound widget of every type at its default size keeps its texts clear of its variable label', async () => {
  const { page, designer } = await fresh(WINDOWS[1]);
  await dropEveryWidget(page, designer);
  // The text and button previews show the name in their own lines.
  assert.equal(await page.locator('.widget-var-label').count(), 4);
  assert.deepEqual(await page.evaluate(textsUnderVariableLabels), []);
  await page.close();
});
