// A fake of the desktop shell's side of the page bridge, installed where the
// real one lives (window.webkit.messageHandlers.hmi). Each command answers
// through a handler; a handler that throws an Error is the shell rejecting
// the call with that error text.

export type FakeCommand = (args: Record<string, unknown>) => unknown;

export interface ShellCall {
  cmd: string;
  args: Record<string, unknown>;
}

export function installFakeShell(commands: Record<string, FakeCommand | undefined>) {
  const calls: ShellCall[] = [];
  const page = globalThis as unknown as Window & typeof globalThis;
  page.window = page;
  page.webkit = {
    messageHandlers: {
      hmi: {
        async postMessage({ cmd, args }) {
          calls.push({ cmd, args });
          const command = Object.hasOwn(commands, cmd) ? commands[cmd] : undefined;
          if (command === undefined) throw new Error(`Command ${cmd} not found`);
          return command(args);
        },
      },
    },
  };
  return {
    calls,
    commandNames: () => calls.map((call) => call.cmd),
    argsOf: (cmd: string) => calls.find((call) => call.cmd === cmd)?.args,
    deliver: (id: number, message: unknown) => page.__hmiBridge?.deliver(id, message),
  };
}

export function rejectWith(text: string): FakeCommand {
  return () => {
    throw new Error(text);
  };
}
