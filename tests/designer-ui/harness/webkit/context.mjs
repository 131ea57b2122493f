// The windows of one WebKit session. WebDriver talks to one window at a
// time, so every call goes through one queue that first switches to the
// window it is meant for; a page's calls then never land in another page,
// even while a test keeps two pages open.
import { WebKitPage } from './page.mjs';
import { answerOpenPrompt, refusedForOpenPrompt } from './prompts.mjs';
import { fitViewport } from './viewport.mjs';

export class WebKitContext {
  #driver;
  #hooks;
  #viewport;
  #home;
  #current;
  #pages = new Map();
  #queue = Promise.resolve();

  constructor(driver, hooks, viewport, homeHandle) {
    this.#driver = driver;
    this.#hooks = hooks;
    this.#viewport = viewport;
    this.#home = homeHandle;
    this.#current = homeHandle;
  }

  /**
   * Runs one driver call in the window. A call that finds a prompt open,
   * one a timer or an earlier call's work opened, is refused without being
   * run; the prompt is answered and the call runs again.
   */
  drive(handle, call) {
    const run = this.#queue.then(async () => {
      if (handle !== null && handle !== this.#current) {
        await this.#driver.switchTo().window(handle);
        this.#current = handle;
      }
      for (;;) {
        try {
          return await call(this.#driver);
        } catch (failure) {
          if (!refusedForOpenPrompt(failure)) throw failure;
          await answerOpenPrompt(this.#driver, this.#pages.get(this.#current));
        }
      }
    });
    this.#queue = run.catch(() => {});
    return run;
  }

  /**
   * A new window whose page area has the context's size. It is opened from
   * the first window, which stays open, since closing a session's last
   * window ends the session.
   */
  async newPage() {
    const handle = await this.drive(this.#home, async (driver) => {
      await driver.switchTo().newWindow('window');
      this.#current = await driver.getWindowHandle();
      await fitViewport(driver, this.#viewport);
      return this.#current;
    });
    const page = new WebKitPage(this, handle, this.#hooks);
    this.#pages.set(handle, page);
    return page;
  }

  forget(handle) {
    this.#pages.delete(handle);
    if (this.#current === handle) this.#current = null;
  }
}
