import { describe, expect, it } from 'vitest';
import { isActivationKey, nudgedPosition, positionAfterKey, shortcutFor, type ShortcutContext } from './keyboard';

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

describe('isActivationKey', () => {
  it.each([
    ['Enter', press('Enter'), true],
    ['Space', press(' '), true],
    ['Shift+Enter', press('Enter', { shift: true }), true],
    ['Ctrl+Enter', press('Enter', { ctrl: true }), false],
    ['Cmd+Space', press(' ', { meta: true }), false],
    ['a letter', press('a'), false],
  ])('%s', (_name, key, expected) => {
    expect(isActivationKey(key)).toBe(expected);
  });
});

describe('nudgedPosition', () => {
  const grid = { fine: false, snapOn: true, gridStep: 10 };
  it.each([
    ['right onto the next grid line', { x: 20, y: 30 }, 'ArrowRight', grid, { x: 30, y: 30 }],
    ['left onto the next grid line', { x: 20, y: 30 }, 'ArrowLeft', grid, { x: 10, y: 30 }],
    ['up from off the grid to the line above', { x: 23, y: 37 }, 'ArrowUp', grid, { x: 23, y: 30 }],
    ['down from off the grid to the line below', { x: 23, y: 37 }, 'ArrowDown', grid, { x: 23, y: 40 }],
    ['left past zero', { x: 0, y: 0 }, 'ArrowLeft', grid, { x: -10, y: 0 }],
    ['by the step exactly with snap off', { x: 23, y: 37 }, 'ArrowRight', { ...grid, snapOn: false }, { x: 33, y: 37 }],
    ['one unit with Shift, off the grid', { x: 20, y: 30 }, 'ArrowDown', { ...grid, fine: true }, { x: 20, y: 31 }],
    ['a fraction kept with Shift', { x: 12.5, y: 0 }, 'ArrowLeft', { ...grid, fine: true }, { x: 11.5, y: 0 }],
  ])('%s', (_name, position, key, options, expected) => {
    expect(nudgedPosition(position, key, options)).toEqual(expected);
  });

  it('moves nothing for a key that is no arrow', () => {
    expect(nudgedPosition({ x: 0, y: 0 }, 'Enter', grid)).toBeNull();
  });
});

describe('positionAfterKey', () => {
  it.each([
    ['tabs: right to the next', 'ArrowRight', 0, 3, 'horizontal', 1],
    ['tabs: right from the last wraps to the first', 'ArrowRight', 2, 3, 'horizontal', 0],
    ['tabs: left from the first wraps to the last', 'ArrowLeft', 0, 3, 'horizontal', 2],
    ['tabs: End', 'End', 0, 3, 'horizontal', 2],
    ['tabs: Home', 'Home', 2, 3, 'horizontal', 0],
    ['tabs: down is not theirs', 'ArrowDown', 0, 3, 'horizontal', null],
    ['list: down to the next', 'ArrowDown', 0, 3, 'vertical', 1],
    ['list: down stops at the last', 'ArrowDown', 2, 3, 'vertical', 2],
    ['list: up stops at the first', 'ArrowUp', 0, 3, 'vertical', 0],
    ['list: down from none to the first', 'ArrowDown', -1, 3, 'vertical', 0],
    ['an empty list', 'ArrowDown', -1, 0, 'vertical', null],
  ] as const)('%s', (_name, key, position, count, orientation, expected) => {
    expect(positionAfterKey(key, position, count, orientation)).toBe(expected);
  });
});
