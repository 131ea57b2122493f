// The page's own prompts (alert, confirm, prompt) in a WebKit page, answered
// through WebDriver's user prompt commands by the page's 'dialog' listeners,
// or dismissed when it has none, as Playwright does. The session leaves
// every prompt open for the test (the unhandled prompt behaviour "ignore"):
// the driver's default would dismiss it as soon as the next command came,
// before a listener could read it.
import { error } from 'selenium-webdriver';

// WebDriver tells a prompt's text but not which of the three it is, so every
// page notes the kind with the test server before the prompt opens. The note
// is a synchronous request: the server holds it before the prompt is shown.
export function promptNoteScript(noteUrl) {
  return `for (const kind of ['alert', 'confirm', 'prompt']) {
    const ask = window[kind];
    window[kind] = function (...args) {
      const note = new XMLHttpRequest();
      note.open('POST', ${JSON.stringify(noteUrl)}, false);
      note.send(kind);
      return ask.apply(this, args);
    };
  }`;
}

/** One open prompt as a 'dialog' listener sees it. */
class Dialog {
  #alert;
  #kind;
  #message;
  #answered;
  #settle;

  constructor(alert, kind, message) {
    this.#alert = alert;
    this.#kind = kind;
    this.#message = message;
    this.#answered = new Promise((resolve, reject) => {
      this.#settle = (answer) => answer.then(resolve, reject);
    });
  }

  type() {
    if (this.#kind === null) throw new Error('the page did not note what kind of prompt it opened');
    return this.#kind;
  }

  message() {
    return this.#message;
  }

  accept(text) {
    const answer = (async () => {
      if (text !== undefined) await this.#alert.sendKeys(text);
      await this.#alert.accept();
    })();
    this.#settle(answer);
    return answer;
  }

  dismiss() {
    const answer = this.#alert.dismiss();
    this.#settle(answer);
    return answer;
  }

  /** Settles once a listener has answered and the prompt is closed. */
  answered() {
    return this.#answered;
  }
}

/**
 * Answers the prompt open in the driver's current window, if there is one;
 * true when there was. The answer goes to the driver straight away, not
 * through the page's queue of calls, since the call that opened the prompt
 * still holds that queue.
 */
export async function answerOpenPrompt(driver, page) {
  let alert;
  let message;
  try {
    alert = await driver.switchTo().alert();
    message = await alert.getText();
  } catch (failure) {
    if (failure instanceof error.NoSuchAlertError) return false;
    throw failure;
  }
  // The first window of the session is no test's page and has no listeners.
  const dialog = new Dialog(alert, page?.takePromptKind() ?? null, message);
  const listeners = page?.dialogListeners() ?? [];
  if (listeners.length === 0) await dialog.dismiss();
  for (const listener of listeners) listener(dialog);
  await dialog.answered();
  return true;
}

/** Whether a driver call was refused because a prompt was open; a refused command has not run. */
export function refusedForOpenPrompt(failure) {
  return failure instanceof error.UnexpectedAlertOpenError;
}
