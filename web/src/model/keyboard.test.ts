import { describe, expect, it } from 'vitest';
import { shortcutFor, type ShortcutContext } from './keyboard';

const idle: ShortcutContext = { hasSelection: false, hasClipboard: false, editableTarget: false };
const selected: ShortcutContext = { hasSelection: true, hasClipboard: true, editableTarget: false };
const typing: ShortcutContext = { hasSelection: true, hasClipboard: true, editableTarget: true };

function press(key: string, modifiers: { meta?: boolean; ctrl?: boolean; shift?: boolean } = {}) {
  return { key, metaKey: !!modifiers.meta, ctrlKey: !!modifiers.ctrl, shiftKey: !!modifiers.shift };
}

describe('shortcutFor', () => {
  it.each([
    ['Ctrl+S', press('s', { ctrl: true }), idle, 'save'],
    ['Cmd+S while typing', press('s', { meta: true }), typing, 'save'],
    ['Delete with a selection', press('Delete'), selected, 'delete'],
    ['Backspace with a selection', press('Backspace'), selected, 'delete'],
    ['Delete while typing', press('Delete'), typing, null],
    ['Delete without a selection', press('Delete'), idle, null],
    ['Escape', press('Escape'), typing, 'escape'],
    ['Ctrl+Z', press('z', { ctrl: true }), typing, 'undo'],
    ['Ctrl+Shift+Z', press('Z', { ctrl: true, shift: true }), idle, 'redo'],
    ['Cmd+Y', press('y', { meta: true }), idle, 'redo'],
    ['Ctrl+C with a selection', press('c', { ctrl: true }), selected, 'copy'],
    ['Ctrl+C while typing', press('c', { ctrl: true }), typing, null],
    ['Ctrl+V with a clipboard', press('v', { ctrl: true }), selected, 'paste'],
    ['Ctrl+V without a clipboard', press('v', { ctrl: true }), idle, null],
    ['plain z', press('z'), selected, null],
  ])('%s', (_name, key, context, command) => {
    expect(shortcutFor(key, context)?.command ?? null).toBe(command);
  });

  it('leaves the default of Delete alone and prevents it for the others', () => {
    expect(shortcutFor(press('Delete'), selected)?.preventDefault).toBe(false);
    expect(shortcutFor(press('z', { ctrl: true }), idle)?.preventDefault).toBe(true);
  });
});
