import { invoke, registerCallback, unregisterCallback } from './transport';

/** The update record the shell answers when a newer version exists. */
export interface Update {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
}

/** Asks the update server for a newer version; null when there is none. */
export function check(): Promise<Update | null> {
  return invoke<Update | null>('plugin:updater|check', {});
}

/**
 * Downloads, verifies and installs the update. Progress messages arrive on a
 * callback id passed as `onEvent`; the channel is dropped when the call ends.
 * Aborting `signal` cancels the download: the shell stops it when the page
 * closes the update's handle, and the call then fails.
 */
export async function downloadAndInstall(
  rid: number,
  onProgress: (message: unknown) => void = () => {},
  signal?: AbortSignal,
): Promise<void> {
  signal?.throwIfAborted();
  const onEvent = registerCallback(onProgress);
  const cancel = () => void invoke('plugin:resources|close', { rid }).catch(() => {});
  signal?.addEventListener('abort', cancel, { once: true });
  try {
    await invoke('plugin:updater|download_and_install', { rid, onEvent });
  } finally {
    signal?.removeEventListener('abort', cancel);
    unregisterCallback(onEvent);
  }
}
