// What a user takes hold of on the canvas: the resize handles of a selected
// widget, whole although they stand half outside its frame, and the drop
// zone's highlight under a real drag of the browser, in and out of the canvas.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openDesigner } from './harness/designer.mjs';
import { chromiumOnly } from './harness/engine.mjs';
import { useDesignerSession } from './harness/session.mjs';

const session = useDesignerSession();
const DIRECTIONS = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'];

async function fresh() {
  return openDesigner(session.context, session.baseUrl);
}

describe('resize handles', () => {
  test('every handle of a selected widget is 8 × 8 px and takes the pointer at each of its corners', async () => {
    const { page, designer } = await fresh();
    await designer.drop('gauge', 200, 200);
    const misses = await page.evaluate((directions) => {
      const found = [];
      for (const direction of directions) {
        const handle = document.querySelector(`.canvas-widget.selected .resize-handle-${direction}`);
        const box = handle.getBoundingClientRect();
        if (box.width !== 8 || box.height !== 8) found.push(`${direction} is ${box.width} × ${box.height}`);
        for (const [x, y] of [
          [box.left + 0.5, box.top + 0.5],
          [box.right - 0.5, box.top + 0.5],
          [box.left + 0.5, box.bottom - 0.5],
          [box.right - 0.5, box.bottom - 0.5],
        ]) {
          const hit = document.elementFromPoint(x, y);
          if (hit !== handle) found.push(`${direction} at (${x - box.left}, ${y - box.top}) hits ${hit?.className}`);
        }
      }
      return found;
    }, DIRECTIONS);
    assert.deepEqual(misses, []);
    await page.close();
  });

  // The gauge starts at (200, 200), 120 × 120, snap off. Each handle is
  // grabbed on its outer half, outside the widget's frame: the first grab
  // resizes, and only the edges that the handle moves go anywhere.
  for (const [direction, dx, dy, expected] of [
    ['nw', -20, -30, { x: 180, y: 170, width: 140, height: 150 }],
    ['e', 40, 10, { x: 200, y: 200, width: 160, height: 120 }],
    ['s', 10, 25, { x: 200, y: 200, width: 120, height: 145 }],
    ['sw', -10, 10, { x: 190, y: 200, width: 130, height: 130 }],
  ]) {
    test(`a first grab of the ${direction} handle's outer half resizes the widget`, async () => {
      const { page, designer } = await fresh();
      designer.toggleSnap();
      await designer
        .drop('gauge', 200, 200)
        .dragHandle(0, direction, dx, dy)
        .expectWidget(0, { ...expected, selected: true });
      await page.close();
    });
  }
});

/**
 * Drags a palette item with the browser's own drag and drop through the
 * given page points and releases it at the last one; tells whether the drop
 * zone showed its highlight at each point, and after the release.
 */
async function highlightAlong(page, points) {
  const highlighted = async () => (await page.locator('.canvas-drop-zone.drag-over').count()) === 1;
  const item = await page.locator('.widget-palette-item').first().boundingBox();
  await page.mouse.move(item.x + item.width / 2, item.y + item.height / 2);
  await page.mouse.down();
  const during = [];
  for (const [x, y] of points) {
    await page.mouse.move(x, y, { steps: 4 });
    during.push(await highlighted());
  }
  await page.mouse.up();
  return { during, after: await highlighted() };
}

// WebDriver's pointer in WebKitGTK starts the page's drag (dragstart fires),
// but GTK's drag session follows the real X pointer, which the driver does
// not move: no dragenter, dragover or drop ever arrive.
describe(
  'the drop zone highlight',
  { skip: chromiumOnly("WebDriver's pointer does not carry GTK's native drag and drop") },
  () => {
    test('goes away when a drag leaves the canvas across a widget at its edge, and when it is dropped', async () => {
      const { page, designer } = await fresh();
      await designer.drop('chart', 0, 200);
      const zone = await page.locator('.canvas-drop-zone').boundingBox();
      const widget = await page.locator('.canvas-widget').boundingBox();
      const middleY = widget.y + widget.height / 2;
      const emptyCanvas = [zone.x + 600, zone.y + 100];
      const overWidget = [widget.x + widget.width / 2, middleY];
      const outsideLeft = [zone.x - 60, middleY];
      assert.deepEqual(await highlightAlong(page, [emptyCanvas, overWidget, outsideLeft]), {
        during: [true, true, false],
        after: false,
      });
      await designer.expectWidgetCount(1);
      assert.deepEqual(await highlightAlong(page, [emptyCanvas, overWidget]), { during: [true, true], after: false });
      await designer.expectWidgetCount(2);
      await page.close();
    });
  },
);
