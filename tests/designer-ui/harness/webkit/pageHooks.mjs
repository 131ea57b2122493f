// What a test sets up in a WebKit page before the page's own scripts run:
// init scripts and bindings back to the test. WebDriver has no way to add
// them, so the test server does: a page's address carries its number, the
// server puts a script of that page at the top of every HTML document it
// sends for it, and a binding is a POST to the server, answered by the
// test's callback. The server also keeps the kind of the page's last prompt
// (prompts.mjs).
import { promptNoteScript } from './prompts.mjs';

const PAGE_PARAMETER = 'hmi-test-page';
const PREFIX = '/__webkit-page/';

function bindingsScript(number, names) {
  return names
    .map(
      (name) => `window[${JSON.stringify(name)}] = async (...args) => {
      const response = await fetch('${PREFIX}${number}/binding/' + ${JSON.stringify(encodeURIComponent(name))}, { method: 'POST', body: JSON.stringify(args) });
      const answer = await response.json();
      if ('error' in answer) throw new Error(answer.error);
      return answer.value;
    };`,
    )
    .join('\n');
}

function readBody(request) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    request.on('error', reject);
  });
}

export class PageHooks {
  #pages = new Map();
  #next = 1;

  /** A page's own set of bindings and init scripts. */
  register(page) {
    const number = this.#next++;
    const entry = { page, bindings: new Map(), scripts: [], promptKind: null };
    this.#pages.set(number, entry);
    return {
      bind: (name, callback) => entry.bindings.set(name, callback),
      addScript: (script) => entry.scripts.push(script),
      pageUrl: (url) => {
        const address = new URL(url);
        address.searchParams.set(PAGE_PARAMETER, String(number));
        return address.href;
      },
      /** The kind of the prompt the page noted last, once: null when it noted none since. */
      takePromptKind: () => {
        const kind = entry.promptKind;
        entry.promptKind = null;
        return kind;
      },
      release: () => this.#pages.delete(number),
    };
  }

  /** The script tag to put first into an HTML document requested for a page. */
  headOf(request) {
    const number = new URL(request.url, 'http://127.0.0.1').searchParams.get(PAGE_PARAMETER);
    return this.#pages.has(Number(number)) ? `<script src="${PREFIX}${number}/init.js"></script>` : '';
  }

  /** Answers the init script and binding requests; false for any other request. */
  async handle(request, response) {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (!path.startsWith(PREFIX)) return false;
    const [number, kind, name] = path.slice(PREFIX.length).split('/');
    const entry = this.#pages.get(Number(number));
    if (!entry) {
      response.writeHead(404).end();
      return true;
    }
    if (kind === 'init.js') {
      const script = [
        promptNoteScript(`${PREFIX}${number}/prompt`),
        bindingsScript(number, [...entry.bindings.keys()]),
        ...entry.scripts,
      ].join('\n');
      response
        .writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'no-store' })
        .end(script);
      return true;
    }
    if (kind === 'prompt') {
      entry.promptKind = await readBody(request);
      response.writeHead(204).end();
      return true;
    }
    const callback = entry.bindings.get(decodeURIComponent(name ?? ''));
    if (kind !== 'binding' || !callback) {
      response.writeHead(404).end();
      return true;
    }
    const args = JSON.parse(await readBody(request));
    let answer;
    try {
      answer = { value: (await callback({ page: entry.page }, ...args)) ?? null };
    } catch (failure) {
      answer = { error: String(failure instanceof Error ? failure.message : failure) };
    }
    response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(answer));
    return true;
  }
}
