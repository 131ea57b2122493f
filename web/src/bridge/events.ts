import { invoke, registerCallback, unregisterCallback } from './transport';

export interface AppEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type UnlistenFn = () => Promise<void>;

/**
 * Subscribes to an application event sent to every page. The returned
 * function releases the subscription on the shell's side and drops the
 * callback.
 */
export async function listen<T>(event: string, handler: (event: AppEvent<T>) => void): Promise<UnlistenFn> {
  const handlerId = registerCallback((message) => handler(message as AppEvent<T>));
  try {
    const eventId = await invoke<number>('plugin:event|listen', { event, target: { kind: 'Any' }, handler: handlerId });
    return async () => {
      unregisterCallback(handlerId);
      await invoke('plugin:event|unlisten', { event, eventId });
    };
  } catch (failure) {
    unregisterCallback(handlerId);
    throw failure;
  }
}
