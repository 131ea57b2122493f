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
 */
export async function downloadAndInstall(rid: number, onProgress: (message: unknown) => void = () => {}): Promise<void> {
  const onEvent = registerCallback(onProgress);
  try {
    await invoke('plugin:updater|download_and_install', { rid, onEvent });
  } finally {
    unregisterCallback(onEvent);
  }
}
