// The one transport between the designer page and the desktop shell: calls
// go out through WebKit's script message handler "hmi" (which answers with a
// promise), and the shell calls back into the page through
// window.__hmiBridge.deliver with a callback id the page handed out.

export type CallbackHandler = (message: unknown) => void;

interface HmiMessageHandler {
  postMessage(message: { cmd: string; args: Record<string, unknown> }): Promise<unknown>;
}

interface HmiBridgeGlobal {
  deliver(id: number, message: unknown): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { hmi?: HmiMessageHandler } };
    __hmiBridge?: HmiBridgeGlobal;
  }
}

const callbacks = new Map<number, CallbackHandler>();
let nextCallbackId = 1;

function installDeliver(): void {
  if (window.__hmiBridge !== undefined) return;
  window.__hmiBridge = {
    deliver(id, message) {
      callbacks.get(id)?.(message);
    },
  };
}

/** Hands out a callback id that the shell can deliver messages to. */
export function registerCallback(handler: CallbackHandler): number {
  installDeliver();
  const id = nextCallbackId;
  nextCallbackId += 1;
  callbacks.set(id, handler);
  return id;
}

export function unregisterCallback(id: number): void {
  callbacks.delete(id);
}

function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

/**
 * Calls a command or plug-in command of the shell by name with one argument
 * object. Resolves with the answer's JSON value; rejects with the plain error
 * text the shell gave.
 */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const handler = window.webkit?.messageHandlers?.hmi;
  if (handler === undefined) throw 'The desktop shell is not available';
  try {
    return (await handler.postMessage({ cmd, args })) as T;
  } catch (failure) {
    throw errorText(failure);
  }
}
