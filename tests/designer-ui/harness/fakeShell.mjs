// The desktop shell as the designer page sees it, for a browser test: the
// page's calls arrive here through one exposed binding, are recorded, and
// are answered by the test's own handlers, by small defaults for the shell's
// plug-ins, or by the real back end through build/bin/hmi-invoke.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

export const REPO_ROOT = new URL('../../..', import.meta.url).pathname;
const HMI_INVOKE = join(process.env.HMI_BUILD_DIR ?? join(REPO_ROOT, 'build'), 'bin/hmi-invoke');
// How long an event waits for the page to listen for it.
const LISTEN_TIMEOUT_MS = 20_000;
const BACK_END_COMMANDS = new Set([
  'export_hmi',
  'save_project_data',
  'load_project_data',
  'deploy_to_rpi5',
  'deploy_to_esp32',
]);

// Runs in the page before its own scripts: the WebKit message handler the
// bridge talks to, answering with the value or rejecting with the error text.
const INIT_SCRIPT = `
  window.webkit = { messageHandlers: { hmi: { postMessage: async (message) => {
    const answer = await window.__fakeShell(message);
    if ('reject' in answer) throw new Error(answer.reject);
    return answer.resolve;
  } } } };
`;

export function hasBackEnd() {
  return existsSync(HMI_INVOKE);
}

function runBackEnd(cmd, args) {
  return new Promise((resolve) => {
    const child = execFile(HMI_INVOKE, [cmd], { maxBuffer: 64 * 1024 * 1024 }, (error, stdout, stderr) => {
      if (error) resolve({ reject: `hmi-invoke failed: ${stderr || error.message}` });
      else resolve(JSON.parse(stdout));
    });
    child.stdin.end(JSON.stringify(args));
  });
}

export class FakeShell {
  constructor() {
    this.calls = [];
    this.handlers = new Map();
    this.listeners = [];
    this.nextEventId = 1;
  }

  /** Answers a command with a function of its arguments (its value, or a thrown text as the error). */
  on(cmd, handler) {
    this.handlers.set(cmd, handler);
    return this;
  }

  callsOf(cmd) {
    return this.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
  }

  async install(page) {
    await page.exposeBinding('__fakeShell', (_source, message) => this.answer(message));
    await page.addInitScript(INIT_SCRIPT);
    this.page = page;
  }

  async answer({ cmd, args }) {
    this.calls.push({ cmd, args });
    const handler = this.handlers.get(cmd);
    if (handler) {
      try {
        return { resolve: (await handler(args)) ?? null };
      } catch (failure) {
        return { reject: String(failure instanceof Error ? failure.message : failure) };
      }
    }
    if (cmd === 'plugin:event|listen') {
      const eventId = this.nextEventId++;
      this.listeners.push({ event: args.event, handler: args.handler, eventId });
      return { resolve: eventId };
    }
    if (cmd === 'plugin:event|unlisten' || cmd === 'plugin:updater|check') return { resolve: null };
    if (BACK_END_COMMANDS.has(cmd)) return runBackEnd(cmd, args);
    return { reject: `Command ${cmd} not found` };
  }

  /**
   * Sends an application event to every page listener of it, as the shell
   * does, once the page listens for it: the page subscribes through the
   * shell after its first render, and on a loaded machine a test's first
   * event can come sooner.
   */
  async emit(event, payload) {
    const deadline = Date.now() + LISTEN_TIMEOUT_MS;
    while (!this.listeners.some((each) => each.event === event)) {
      if (Date.now() > deadline) throw new Error(`the page does not listen for ${event}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    for (const listener of this.listeners.filter((each) => each.event === event)) {
      await this.page.evaluate(
        ([handler, message]) => window.__hmiBridge.deliver(handler, message),
        [listener.handler, { event, id: listener.eventId, payload }],
      );
    }
  }
}
