// axe-core over the designer with every panel open, in both themes and at
// the two window sizes of the panels the designer runs on: no control
// without a name, no text below its contrast, nothing the checker counts as
// critical or serious.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { connectDesigner, plcBridgeMissing, startPlcBridge } from './harness/plcBridge.mjs';
import { useDesignerSession } from './harness/session.mjs';
import { blockingViolations } from './support/axe.mjs';
import { dropEveryWidget, expand, fillEverySection, FOUR_VARIABLES, setTheme } from './support/scenes.mjs';

const session = useDesignerSession();

const SIZES = [
  { width: 1280, height: 720 },
  { width: 1280, height: 800 },
];
const THEMES = ['dark', 'light'];

/** The blocking violations at each size in each theme, keyed "1280×720 dark" and so on. */
async function violationsEverywhere(page) {
  const found = {};
  for (const size of SIZES) {
    await page.setViewportSize(size);
    for (const theme of THEMES) {
      await setTheme(page, theme);
      // Measured at rest: the pointer off every control and the colour
      // transitions of the theme switch run to their end.
      await page.mouse.move(1, 1);
      await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished)));
      found[`${size.width}×${size.height} ${theme}`] = await blockingViolations(page);
    }
  }
  return found;
}

const NONE = Object.fromEntries(
  SIZES.flatMap((size) => THEMES.map((theme) => [`${size.width}×${size.height} ${theme}`, []])),
);

test('a new designer with every section open, the alarm form open, SCADA on and a widget selected', async () => {
  const { page, designer } = await openDesigner(session.context, session.baseUrl);
  for (const title of ['Templates', 'Alarms', 'Access Control', 'Languages']) await expand(page, title);
  await page.getByRole('button', { name: '+ Add', exact: true }).click();
  await page.getByRole('switch').click();
  await designer.drop('slider', 100, 100).expectWidget(0, { selected: true });
  assert.deepEqual(await violationsEverywhere(page), NONE);
  await page.close();
});

describe('with a PLC connected', { skip: plcBridgeMissing }, () => {
  let bridge;
  before(async () => {
    bridge = await startPlcBridge(FOUR_VARIABLES);
  });
  after(() => bridge?.close());

  test('a designer filled the way an hour of work fills it, in the screen view over widgets of every type', async () => {
    const { page, designer } = await openDesigner(session.context, session.baseUrl);
    await fillEverySection(page, () => connectDesigner(page, bridge));
    await page.getByRole('button', { name: '+ Screen' }).click();
    await page.locator('.screen-tab').first().click();
    await dropEveryWidget(page, designer);
    assert.deepEqual(await violationsEverywhere(page), NONE);
    await page.close();
  });
});
