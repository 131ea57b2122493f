// The native file dialogs. This module is imported only on first use (see
// loadDialogs in index.ts), so the build makes it a chunk of its own.
import { invoke } from './transport';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title: string;
  filters: DialogFilter[];
  defaultPath?: string;
}

export interface OpenDialogOptions {
  title: string;
  filters: DialogFilter[];
  multiple: false;
}

/** Asks for a path to write; null when the user cancels. */
export function save(options: SaveDialogOptions): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options });
}

/** Asks for one file to read; null when the user cancels. */
export function open(options: OpenDialogOptions): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|open', { options });
}
