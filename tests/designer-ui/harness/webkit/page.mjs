// One window of the WebKit browser, with the page calls the designer's tests
// use in Chromium. Queries run in the page (query.mjs); pointer and keys go
// through WebDriver actions, which WebKit turns into real input events of the
// web view, so a click lands on whatever the user would hit at that point.
import { writeFile } from 'node:fs/promises';
import { Locator, parseSelector } from './locator.mjs';
import { queryAll } from './query.mjs';
import { Keyboard, Mouse } from './input.mjs';
import { answerOpenPrompt } from './prompts.mjs';
import { fitViewport } from './viewport.mjs';

// How long an action waits for its element: as long as Playwright's actions
// wait in Chromium, so a loaded machine fails neither engine sooner.
const ELEMENT_TIMEOUT_MS = 30_000;
const POLL_MS = 50;
const LOOKS_ONLY = { looksOnly: true };

// A closing page's last words: its copy of unsaved work goes, and no write
// of one that is still pending can bring it back.
const FORGET_RECOVERY_COPY = `localStorage.removeItem('tesarin-hmi.recovery');
  Storage.prototype.setItem = () => {};`;

// The in-page prelude of every query: the chain's elements, the first of
// them, and the test's argument.
function pageScript(body) {
  return `const queryAll = ${queryAll};
    const [chain, argument] = arguments;
    const done = arguments[arguments.length - 1];
    (async () => { const elements = queryAll(chain); const element = elements[0]; ${body} })()
      .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error && error.stack || error) }));`;
}

// Waits until the first element of the chain is visible and takes the
// pointer at its middle, or at the position given (from its top left
// corner), as a person sees it; tells what covers it if not.
const POINTER_TARGET = `
  if (!element) return { retry: 'no element matches' };
  const box = element.getBoundingClientRect();
  if (box.width === 0 || box.height === 0 || getComputedStyle(element).visibility === 'hidden') return { retry: 'the element is not visible' };
  if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth) {
    element.scrollIntoView({ block: 'center', inline: 'center' });
    return { retry: 'the element was scrolled into view' };
  }
  const x = Math.round(box.left + (argument ? argument.x : box.width / 2));
  const y = Math.round(box.top + (argument ? argument.y : box.height / 2));
  const hit = document.elementFromPoint(x, y);
  if (hit !== element && !element.contains(hit)) {
    const describe = (node) => node ? node.tagName.toLowerCase() + (node.className ? '.' + String(node.className).trim().split(/\\s+/).join('.') : '') : 'nothing';
    return { retry: describe(hit) + ' covers the element where it is clicked' };
  }
  return { point: { x, y } };`;

export class WebKitPage {
  #bindings;
  #closed = false;
  #dialogListeners = [];

  constructor(context, handle, hooks) {
    this.context = context;
    this.handle = handle;
    this.hooks = hooks;
    this.#bindings = hooks.register(this);
    this.mouse = new Mouse(this);
    this.keyboard = new Keyboard(this);
  }

  /** Runs one driver call in this page's window. */
  drive(call) {
    if (this.#closed) return Promise.reject(new Error('the page is closed'));
    return this.context.drive(this.handle, call);
  }

  /**
   * Runs a pointer or key action and answers the prompts it opens. A click
   * whose handler asks comes back with the prompt open; a key press whose
   * handler asks does not come back until the prompt is answered, so the
   * prompt is looked for while the action runs as well.
   */
  driveInput(call) {
    return this.drive(async (driver) => {
      let running = true;
      const action = call(driver).finally(() => {
        running = false;
      });
      const settled = action.catch(() => {});
      for (;;) {
        await Promise.race([settled, new Promise((resolve) => setTimeout(resolve, POLL_MS))]);
        if (!running) break;
        await answerOpenPrompt(driver, this);
      }
      await action;
      await answerOpenPrompt(driver, this);
    });
  }

  /**
   * Runs the body in the page. A prompt that opens while it runs (one an
   * earlier input's work opened just then) makes WebDriver drop the
   * script's answer: a body that only looks runs again once the prompt is
   * answered, any other fails, since what it did may have opened it.
   */
  async inPage(chain, body, argument = null, { looksOnly = false } = {}) {
    for (;;) {
      const answer = await this.drive((driver) => driver.executeAsyncScript(pageScript(body), chain, argument));
      if (answer === null && looksOnly) continue;
      if (answer === null)
        throw new Error(
          "the page opened a prompt while a script of the test ran, and WebDriver drops the script's answer then",
        );
      if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
      return answer.value;
    }
  }

  /** Runs a body that only looks at the page. */
  lookInPage(chain, body, argument = null) {
    return this.inPage(chain, body, argument, LOOKS_ONLY);
  }

  /** Polls the page until the body answers without `retry`; gives its answer. */
  async #until(chain, body, argument, what, options) {
    const deadline = Date.now() + ELEMENT_TIMEOUT_MS;
    for (;;) {
      const answer = await this.inPage(chain, body, argument, options);
      if (answer?.retry === undefined) return answer;
      if (Date.now() > deadline) throw new Error(`${what} ${JSON.stringify(chain)}: ${answer.retry}`);
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }

  /** Runs the body on the chain's first element once there is one. */
  async onElement(chain, body, argument, options) {
    const answer = await this.#until(
      chain,
      `if (!element) return { retry: 'no element matches' }; return { value: await (async () => { ${body} })() };`,
      argument,
      'waiting for',
      options,
    );
    return answer.value;
  }

  /** Reads from the chain's first element once there is one. */
  lookAtElement(chain, body, argument) {
    return this.onElement(chain, body, argument, LOOKS_ONLY);
  }

  waitForVisible(chain) {
    return this.#until(
      chain,
      `
      if (!element) return { retry: 'no element matches' };
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0 || getComputedStyle(element).visibility === 'hidden') return { retry: 'the element is not visible' };
      return {};`,
      null,
      'waiting for a visible',
      LOOKS_ONLY,
    );
  }

  async clickElement(chain, clickCount, position = null) {
    const { point } = await this.#until(chain, POINTER_TARGET, position, 'clicking', LOOKS_ONLY);
    await this.mouse.click(point.x, point.y, { clickCount });
  }

  /** Replaces the field's text as one edit, the way a paste over a selection does. */
  async fillElement(chain, text) {
    await this.waitForVisible(chain);
    await this.onElement(
      chain,
      `
      element.focus();
      document.execCommand('selectAll');
      if (argument === '') document.execCommand('delete');
      else document.execCommand('insertText', false, argument);`,
      text,
    );
  }

  async selectElementOption(chain, choice) {
    await this.onElement(
      chain,
      `
      const wanted = typeof argument === 'string' ? (option) => option.value === argument : (option) => option.label === argument.label;
      const option = [...element.options].find(wanted);
      if (!option) throw new Error('no option ' + JSON.stringify(argument));
      option.selected = true;
      element.dispatchEvent(new Event('input', { bubbles: true }));
      element.dispatchEvent(new Event('change', { bubbles: true }));`,
      choice,
    );
  }

  // Set-up before the page's own scripts, through the test server.
  async exposeBinding(name, callback) {
    this.#bindings.bind(name, callback);
  }

  async addInitScript(script) {
    this.#bindings.addScript(script);
  }

  async goto(url) {
    await this.drive((driver) => driver.get(this.#bindings.pageUrl(url)));
  }

  async setContent(html) {
    await this.inPage([], 'document.open(); document.write(argument); document.close();', html);
  }

  async close() {
    if (this.#closed) return;
    // WebDriver closes a window without a before-unload event, as a killed
    // program's page goes, and the page then keeps its copy of unsaved work
    // for the next start; the session's pages share one storage, so the
    // test's abandoned work must not be offered to the next test. The page
    // may still have a copy's write pending, which would come after the
    // removal while the window closes, so the page stores nothing more.
    await this.drive((driver) => driver.executeScript(FORGET_RECOVERY_COPY)).catch(() => {});
    await this.drive((driver) => driver.close());
    this.#closed = true;
    this.#bindings.release();
    this.context.forget(this.handle);
  }

  /** Resizes the window until the page area has this size, as Chromium's viewport would. */
  setViewportSize(size) {
    return this.drive((driver) => fitViewport(driver, size));
  }

  async screenshot({ path }) {
    const png = await this.drive((driver) => driver.takeScreenshot());
    await writeFile(path, Buffer.from(png, 'base64'));
  }

  /** Listens for the page's prompts ('dialog'), the one page event the WebKit harness carries. */
  on(event, listener) {
    if (event !== 'dialog') throw new Error(`page events (${event}) are not available in the WebKit harness`);
    this.#dialogListeners.push(listener);
  }

  dialogListeners() {
    return [...this.#dialogListeners];
  }

  takePromptKind() {
    return this.#bindings.takePromptKind();
  }

  evaluate(fn, argument) {
    return this.inPage([], `return (${fn})(argument);`, argument ?? null);
  }

  async waitForFunction(fn, argument) {
    await this.#until(
      [],
      `return (await (${fn})(argument)) ? {} : { retry: 'the function is still false' };`,
      argument ?? null,
      'waiting for a function',
    );
  }

  $eval(selector, fn, argument) {
    return this.onElement(parseSelector(selector), `return (${fn})(element, argument);`, argument ?? null);
  }

  $$eval(selector, fn, argument) {
    return this.inPage(parseSelector(selector), `return (${fn})(elements, argument);`, argument ?? null);
  }

  locator(selector, options) {
    return new Locator(this, []).locator(selector, options);
  }

  getByRole(role, options) {
    return new Locator(this, []).getByRole(role, options);
  }

  getByText(text, options) {
    return new Locator(this, []).getByText(text, options);
  }

  getByLabel(text, options) {
    return new Locator(this, []).getByLabel(text, options);
  }

  getByPlaceholder(text, options) {
    return new Locator(this, []).getByPlaceholder(text, options);
  }

  frameLocator(selector) {
    const frame = [...parseSelector(selector), { nth: 0 }, { frame: true }];
    return { locator: (inner, options) => new Locator(this, frame).locator(inner, options) };
  }

  click(selector) {
    return this.locator(selector).click();
  }

  fill(selector, text) {
    return this.locator(selector).fill(text);
  }

  textContent(selector) {
    return this.locator(selector).textContent();
  }

  getAttribute(selector, name) {
    return this.locator(selector).getAttribute(name);
  }

  inputValue(selector) {
    return this.locator(selector).inputValue();
  }
}
