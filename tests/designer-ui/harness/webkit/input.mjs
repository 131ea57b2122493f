// The pointer and the keyboard of a WebKit page, as WebDriver actions: the
// driver keeps the pressed buttons and keys between calls, so a press, the
// moves and the release may come as separate calls, as a person makes them.
import { Button, Key, Origin } from 'selenium-webdriver';

const KEYS = {
  Control: Key.CONTROL,
  // The designer's shortcuts take Control on this system, as Playwright's ControlOrMeta does here.
  ControlOrMeta: Key.CONTROL,
  Shift: Key.SHIFT,
  Alt: Key.ALT,
  Meta: Key.META,
  Enter: Key.ENTER,
  Escape: Key.ESCAPE,
  Delete: Key.DELETE,
  Backspace: Key.BACK_SPACE,
  Tab: Key.TAB,
  Home: Key.HOME,
  End: Key.END,
  ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN,
};

function keyOf(name) {
  if (KEYS[name] !== undefined) return KEYS[name];
  if ([...name].length === 1) return name;
  throw new Error(`no key named ${name}`);
}

// GTK counts a press within its double-click time (400 ms by default) of the
// last one as the next click of the same multi-click. Each click call is a
// new gesture in the tests, as each is in Playwright, so one that comes
// sooner waits out the rest of that time first; otherwise a double click
// right after another would reach the page as a third and fourth click.
const MULTI_CLICK_MS = 450;

export class Mouse {
  #page;
  #x = 0;
  #y = 0;
  #lastClickEnded = -Infinity;

  constructor(page) {
    this.#page = page;
  }

  #perform(build) {
    return this.#page.driveInput((driver) => build(driver.actions({ async: true })).perform());
  }

  /** Moves in `steps` equal moves from where the pointer is, in whole pixels. */
  move(x, y, { steps = 1 } = {}) {
    const from = { x: this.#x, y: this.#y };
    this.#x = x;
    this.#y = y;
    return this.#perform((actions) => {
      for (let step = 1; step <= steps; step++) {
        actions.move({
          x: Math.round(from.x + ((x - from.x) * step) / steps),
          y: Math.round(from.y + ((y - from.y) * step) / steps),
          origin: Origin.VIEWPORT,
          duration: 0,
        });
      }
      return actions;
    });
  }

  /** Turns the wheel by these pixels with the pointer where it is. */
  wheel(deltaX, deltaY) {
    return this.#perform((actions) =>
      actions.scroll(Math.round(this.#x), Math.round(this.#y), Math.round(deltaX), Math.round(deltaY), Origin.VIEWPORT),
    );
  }

  down() {
    return this.#perform((actions) => actions.press(Button.LEFT));
  }

  up() {
    return this.#perform((actions) => actions.release(Button.LEFT));
  }

  async click(x, y, { clickCount = 1 } = {}) {
    this.#x = x;
    this.#y = y;
    const wait = this.#lastClickEnded + MULTI_CLICK_MS - Date.now();
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
    await this.#perform((actions) => {
      actions.move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT, duration: 0 });
      for (let click = 0; click < clickCount; click++) actions.press(Button.LEFT).release(Button.LEFT);
      return actions;
    });
    this.#lastClickEnded = Date.now();
  }
}

export class Keyboard {
  #page;

  constructor(page) {
    this.#page = page;
  }

  /** Presses a key or a chord such as "Control+Shift+z": modifiers down in order, up in reverse. */
  press(chord) {
    const keys = chord.split(/\+(?!$)/).map(keyOf);
    return this.#page.driveInput((driver) => {
      const actions = driver.actions({ async: true });
      for (const key of keys) actions.keyDown(key);
      for (const key of keys.toReversed()) actions.keyUp(key);
      return actions.perform();
    });
  }

  /** Types the text one key at a time, each pressed and let go. */
  type(text) {
    return this.#page.driveInput((driver) => {
      const actions = driver.actions({ async: true });
      for (const character of text) actions.keyDown(character).keyUp(character);
      return actions.perform();
    });
  }
}
