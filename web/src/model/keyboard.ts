// The designer's keyboard shortcuts as a pure decision: which command a
// key-down stands for, given what is selected and where the focus is.

export type ShortcutCommand = 'save' | 'delete' | 'escape' | 'undo' | 'redo' | 'copy' | 'paste';

export interface KeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
}

export interface ShortcutContext {
  hasSelection: boolean;
  hasClipboard: boolean;
  editableTarget: boolean;
}

export interface Shortcut {
  command: ShortcutCommand;
  preventDefault: boolean;
}

/** Inputs, text areas, selects and content-editable elements keep their own keys. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement;
}

/** The tests run in a fixed order, each on its own; the first that matches wins. */
export function shortcutFor(press: KeyPress, context: ShortcutContext): Shortcut | null {
  const command = press.metaKey || press.ctrlKey;
  const key = press.key.toLowerCase();
  if (command && key === 's') return { command: 'save', preventDefault: true };
  if ((press.key === 'Delete' || press.key === 'Backspace') && context.hasSelection && !context.editableTarget) {
    return { command: 'delete', preventDefault: false };
  }
  if (press.key === 'Escape') return { command: 'escape', preventDefault: false };
  if (command && key === 'z' && !press.shiftKey) return { command: 'undo', preventDefault: true };
  if (command && (key === 'y' || (key === 'z' && press.shiftKey))) return { command: 'redo', preventDefault: true };
  if (command && key === 'c' && context.hasSelection && !context.editableTarget) {
    return { command: 'copy', preventDefault: true };
  }
  if (command && key === 'v' && context.hasClipboard && !context.editableTarget) {
    return { command: 'paste', preventDefault: true };
  }
  return null;
}
