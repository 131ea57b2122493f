export { invoke, registerCallback, unregisterCallback } from './transport';
export { listen } from './events';
export type { AppEvent, UnlistenFn } from './events';
export { check, downloadAndInstall } from './updater';
export type { Update } from './updater';
export { restart } from './process';
export type { DialogFilter, OpenDialogOptions, SaveDialogOptions } from './dialog';

/** The dialog functions, loaded from their own chunk on first use. */
export function loadDialogs(): Promise<typeof import('./dialog')> {
  return import('./dialog');
}
