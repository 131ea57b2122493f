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
  return (
    target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement
  );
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

/** Enter and Space work a control drawn as a button; with Ctrl or Cmd held they are shortcuts, not presses. */
export function isActivationKey(press: KeyPress): boolean {
  if (press.metaKey || press.ctrlKey) return false;
  return press.key === 'Enter' || press.key === ' ';
}

const ARROW_DIRECTIONS: Readonly<Record<string, { x: number; y: number }>> = {
  ArrowLeft: { x: -1, y: 0 },
  ArrowRight: { x: 1, y: 0 },
  ArrowUp: { x: 0, y: -1 },
  ArrowDown: { x: 0, y: 1 },
};

/** One step of `step` units in a direction (−1 or 1): to the next multiple of the step on the way. */
function stepOnGrid(value: number, direction: number, step: number): number {
  if (direction === 0) return value;
  const next = direction > 0 ? Math.floor(value / step) * step + step : Math.ceil(value / step) * step - step;
  // Adding 0 turns −0 into 0, so a position never prints as "-0".
  return next + 0;
}

export interface NudgeOptions {
  /** Shift held: one unit, off the grid. */
  fine: boolean;
  snapOn: boolean;
  gridStep: number;
}

/**
 * Where an arrow key moves a widget: one grid step, or one unit with Shift.
 * With snap on a step lands on the next grid line in that direction, so a
 * widget off the grid comes onto it, as a drag with snap on puts it there;
 * with snap off it moves by the step exactly. Any other key moves nothing.
 */
export function nudgedPosition(
  position: { x: number; y: number },
  key: string,
  options: NudgeOptions,
): { x: number; y: number } | null {
  const direction = ARROW_DIRECTIONS[key];
  if (direction === undefined) return null;
  if (options.fine) return { x: position.x + direction.x, y: position.y + direction.y };
  if (!options.snapOn)
    return { x: position.x + direction.x * options.gridStep, y: position.y + direction.y * options.gridStep };
  return {
    x: stepOnGrid(position.x, direction.x, options.gridStep),
    y: stepOnGrid(position.y, direction.y, options.gridStep),
  };
}

/**
 * The item a key moves to in a row of tabs ('horizontal', wrapping at both
 * ends) or a list ('vertical', stopping at both ends), with Home and End to
 * the first and last; null for any other key or an empty row.
 */
export function positionAfterKey(
  key: string,
  position: number,
  count: number,
  orientation: 'horizontal' | 'vertical',
): number | null {
  if (count === 0) return null;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  const [back, forth] = orientation === 'horizontal' ? ['ArrowLeft', 'ArrowRight'] : ['ArrowUp', 'ArrowDown'];
  if (key !== back && key !== forth) return null;
  const next = position + (key === forth ? 1 : -1);
  if (orientation === 'horizontal') return (next + count) % count;
  return Math.min(count - 1, Math.max(0, next));
}
