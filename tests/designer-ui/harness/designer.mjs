// A fluent driver for the designer page: each call queues one step and the
// chain runs when it is awaited, so a test reads as what a user does,
//   await designer.drop('gauge', 100, 200).dragHandle(0, 'w', 40, 0).expectWidget(0, { width: 80 });
// Expectations compare only the keys they are given, so fixtures stay small.
import assert from 'node:assert/strict';
import { FakeShell } from './fakeShell.mjs';
import { HandDrag } from './handDrag.mjs';

const ZONE = '.canvas-drop-zone';
// How long an expectation waits for the page to come to it, as long as
// Playwright's own expectations wait, and how often it looks.
const SETTLE_MS = 5_000;
const SETTLE_POLL_MS = 50;

/** Opens the designer in a fresh page with a fake shell installed before its scripts run. */
export async function openDesigner(context, baseUrl, shell = new FakeShell()) {
  const page = await context.newPage();
  await shell.install(page);
  await page.goto(baseUrl);
  await page.locator('.app-layout').waitFor();
  return { page, shell, designer: new Designer(page) };
}

/** The placed widgets of the active screen as drawn: position and size in canvas units. */
export function readWidgets(page) {
  return page.$$eval(`${ZONE} > .canvas-widget`, (elements) =>
    elements.map((element) => {
      const dot = element.querySelector('.widget-binding-dot');
      return {
        x: parseFloat(element.style.left),
        y: parseFloat(element.style.top),
        width: parseFloat(element.style.width),
        height: parseFloat(element.style.height),
        selected: element.classList.contains('selected'),
        tagTarget: element.classList.contains('drag-over-tag'),
        boundTo: dot.classList.contains('bound') ? dot.title : null,
      };
    }),
  );
}

function widgetSelector(index) {
  return `${ZONE} > .canvas-widget >> nth=${index}`;
}

export class Designer {
  #chain = Promise.resolve();
  #answer = false;
  #answering = false;
  #handDrag = null;

  constructor(page) {
    this.page = page;
    /** The texts of the questions answered through answerQuestions, in order. */
    this.questions = [];
  }

  #step(action) {
    this.#chain = this.#chain.then(action);
    return this;
  }

  then(resolve, reject) {
    const chain = this.#chain;
    this.#chain = Promise.resolve();
    return chain.then(() => undefined).then(resolve, reject);
  }

  /** The placed widgets of the active screen, once the queued steps have run. */
  async widgets() {
    await this;
    return readWidgets(this.page);
  }

  click(selector) {
    return this.#step(() => this.page.click(selector));
  }

  zoomOut(times = 1) {
    return this.#step(async () => {
      for (let i = 0; i < times; i++) await this.page.click('button[title="Zoom Out"]');
    });
  }

  toggleSnap() {
    return this.#step(() => this.page.click('button[title="Toggle Snap to Grid"]'));
  }

  openSection(title) {
    return this.#step(() => this.page.locator('.sidebar-header', { hasText: title }).click());
  }

  /**
   * Drags from the source element to a point given in pixels from the drop
   * zone's on-screen top-left corner, with the page's own drag handlers on
   * both ends sharing one DataTransfer. Without `release` the drag stays
   * over the point.
   */
  dragTo(sourceSelector, x, y, { release = true } = {}) {
    return this.#step(() =>
      this.page.evaluate(
        ([source, zone, dx, dy, drop]) => {
          const zoneBox = document.querySelector(zone).getBoundingClientRect();
          const clientX = zoneBox.left + dx;
          const clientY = zoneBox.top + dy;
          const dataTransfer = new DataTransfer();
          const from = document.querySelector(source);
          from.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer }));
          const target = document.elementFromPoint(clientX, clientY);
          const init = { bubbles: true, cancelable: true, dataTransfer, clientX, clientY };
          target.dispatchEvent(new DragEvent('dragenter', init));
          target.dispatchEvent(new DragEvent('dragover', init));
          if (drop) {
            target.dispatchEvent(new DragEvent('drop', init));
            from.dispatchEvent(new DragEvent('dragend', { bubbles: true, dataTransfer }));
          }
        },
        [sourceSelector, ZONE, x, y, release],
      ),
    );
  }

  drop(type, x, y) {
    return this.dragTo(paletteItemSelector(type), x, y);
  }

  /** Drags a source onto the middle of a placed widget. */
  dragOntoWidget(sourceSelector, index, options) {
    return this.#step(async () => {
      const widget = await this.#widgetCentre(index);
      const zone = await this.page.locator(ZONE).boundingBox();
      await this.dragTo(sourceSelector, widget.x - zone.x, widget.y - zone.y, options);
    });
  }

  /**
   * Carries a PLC variable's row with the browser's own drag and drop, as a
   * hand does: pressed on the row and dragged to the empty canvas just left
   * of a placed widget, where it stays until `carryOn`, `release` or
   * `releaseInto`.
   */
  carryVariable(name, index) {
    return this.#step(async () => {
      const widget = await this.page.locator(widgetSelector(index)).boundingBox();
      await this.#carry(`.plc-variable-row[title="${name}"]`, widget.x - 12, widget.y + widget.height / 2);
    });
  }

  /** Carries a palette item to just left of the drop zone, until `releaseInCanvas`. */
  carryPaletteItem(type) {
    return this.#step(async () => {
      const zone = await this.page.locator(ZONE).boundingBox();
      await this.#carry(paletteItemSelector(type), zone.x - 12, zone.y + 100);
    });
  }

  async #carry(sourceSelector, x, y) {
    const source = this.page.locator(sourceSelector);
    await source.scrollIntoViewIfNeeded();
    const box = await source.boundingBox();
    this.#handDrag = await HandDrag.start(this.page, box.x + box.width / 2, box.y + box.height / 2);
    await this.#handDrag.moveTo(x, y, 5);
  }

  /** Carries the drag on into the middle of a placed widget, in a few moves. */
  carryOn(index) {
    return this.#step(async () => {
      const widget = await this.#widgetCentre(index);
      await this.#handDrag.moveTo(widget.x, widget.y, 4);
    });
  }

  /** Lets go where the drag is. */
  release() {
    return this.#step(() => this.#endHandDrag());
  }

  /** Lets go in the middle of a placed widget the moment the pointer gets there. */
  releaseInto(index) {
    return this.#step(async () => {
      const widget = await this.#widgetCentre(index);
      await this.#endHandDrag(widget.x, widget.y);
    });
  }

  /** Lets go at a point given from the drop zone's on-screen top-left corner the moment the pointer gets there. */
  releaseInCanvas(x, y) {
    return this.#step(async () => {
      const zone = await this.page.locator(ZONE).boundingBox();
      await this.#endHandDrag(zone.x + x, zone.y + y);
    });
  }

  async #endHandDrag(x, y) {
    const drag = this.#handDrag;
    this.#handDrag = null;
    await drag.dropAt(x, y);
  }

  async #widgetCentre(index) {
    const box = await this.page.locator(widgetSelector(index)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  /**
   * Presses at a point of the element, `offset` pixels from its centre,
   * moves by (dx, dy) in two steps and releases.
   */
  #gesture(selector, dx, dy, offset = { x: 0, y: 0 }) {
    return this.#step(async () => {
      const box = await this.page.locator(selector).boundingBox();
      const x = box.x + box.width / 2 + offset.x;
      const y = box.y + box.height / 2 + offset.y;
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
      if (dx !== 0 || dy !== 0) {
        await this.page.mouse.move(x + dx / 2, y + dy / 2);
        await this.page.mouse.move(x + dx, y + dy);
      }
      await this.page.mouse.up();
    });
  }

  /** Mouse-down and up on a widget without moving. */
  clickWidget(index) {
    return this.#gesture(widgetSelector(index), 0, 0);
  }

  dragWidget(index, dx, dy) {
    return this.#gesture(widgetSelector(index), dx, dy);
  }

  /**
   * Drags a handle by its outer half, the part that stands outside the
   * widget's frame, as a user grabbing the handle's edge does.
   */
  dragHandle(index, direction, dx, dy) {
    return this.#gesture(`${widgetSelector(index)} >> .resize-handle-${direction}`, dx, dy, outwards(direction, 2));
  }

  /**
   * Answers every yes/no question the page asks from now on (its
   * confirmation prompt) with `yes`, keeping each question's text in
   * `questions`. Without it, a question is answered no.
   */
  answerQuestions(yes) {
    return this.#step(() => {
      this.#answer = yes;
      if (this.#answering) return;
      this.#answering = true;
      this.page.on('dialog', (dialog) => {
        this.questions.push(dialog.message());
        return this.#answer ? dialog.accept() : dialog.dismiss();
      });
    });
  }

  press(key) {
    return this.#step(() => this.page.keyboard.press(key));
  }

  fill(selector, text) {
    return this.#step(() => this.page.fill(selector, text));
  }

  /**
   * Expects the widget to come to these values. What a gesture changes may
   * reach the page a render later (a drag's highlight follows its events at
   * the browser's next turn, and on a loaded machine the next read can come
   * first), so the widgets are read again until they match or the time is up.
   */
  expectWidget(index, expected) {
    return this.#step(async () => {
      const deadline = Date.now() + SETTLE_MS;
      for (;;) {
        const widgets = await readWidgets(this.page);
        try {
          assert.ok(index < widgets.length, `no widget ${index} among ${widgets.length}`);
          for (const [key, value] of Object.entries(expected))
            assert.deepEqual(widgets[index][key], value, `widget ${index} ${key}`);
          return;
        } catch (failure) {
          if (Date.now() > deadline) throw failure;
        }
        await new Promise((resolve) => setTimeout(resolve, SETTLE_POLL_MS));
      }
    });
  }

  expectWidgetCount(count) {
    return this.#step(async () => assert.equal(await this.page.locator(`${ZONE} > .canvas-widget`).count(), count));
  }

  expectVisible(selector, visible = true) {
    return this.#step(async () => assert.equal((await this.page.locator(selector).count()) > 0, visible, selector));
  }
}

/** The offset of `distance` pixels away from the widget's middle for a handle's direction. */
export function outwards(direction, distance) {
  return {
    x: direction.includes('w') ? -distance : direction.includes('e') ? distance : 0,
    y: direction.includes('n') ? -distance : direction.includes('s') ? distance : 0,
  };
}

const PALETTE_ORDER = ['gauge', 'button', 'indicator', 'text', 'slider', 'chart'];

function paletteItemSelector(type) {
  return `.widget-palette-item:nth-child(${PALETTE_ORDER.indexOf(type) + 1})`;
}
