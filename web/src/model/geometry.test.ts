import { describe, expect, it } from 'vitest';
import { snap } from './snap';
import { resizeBox, type ResizeDirection } from './resize';
import { canvasPoint, zoomLabel } from './canvasGeometry';
import { changesBox, gestureFrame } from './widgetGesture';

describe('snap', () => {
  it.each([
    [14.9, true, 10],
    [15, true, 20],
    [-15, true, -10],
    [-4, true, 0],
    [23, true, 20],
    [14.9, false, 14.9],
    [15, false, 15],
  ])('snap(%s, %s) is %s', (value, enabled, expected) => {
    expect(Object.is(snap(value, enabled), expected)).toBe(true);
  });
});

describe('resizeBox', () => {
  const start = { x: 100, y: 100, width: 80, height: 60 };
  it.each<[ResizeDirection, number, number, object]>([
    ['e', 25, 0, { x: 100, y: 100, width: 105, height: 60 }],
    ['s', 0, -50, { x: 100, y: 100, width: 80, height: 30 }],
    ['w', 200, 0, { x: 150, y: 100, width: 30, height: 60 }],
    ['w', -20, 0, { x: 80, y: 100, width: 100, height: 60 }],
    ['n', 0, 100, { x: 100, y: 130, width: 80, height: 30 }],
    ['nw', 10, 10, { x: 110, y: 110, width: 70, height: 50 }],
    ['se', -100, -100, { x: 100, y: 100, width: 30, height: 30 }],
    ['ne', 5, 5, { x: 100, y: 105, width: 85, height: 55 }],
    ['sw', 5, 5, { x: 105, y: 100, width: 75, height: 65 }],
  ])('%s by (%s, %s)', (direction, dx, dy, expected) => {
    expect(resizeBox(start, direction, dx, dy)).toEqual(expected);
  });

  it('keeps the opposite edge where it was when the minimum stops a west or north drag', () => {
    const box = resizeBox(start, 'nw', 500, 500);
    expect(box.x + box.width).toBe(start.x + start.width);
    expect(box.y + box.height).toBe(start.y + start.height);
  });
});

describe('canvas geometry', () => {
  it('divides pointer offsets by the zoom', () => {
    expect(canvasPoint(350, 520, { left: 250, top: 320 }, 0.5)).toEqual({ x: 200, y: 400 });
  });

  it.each([
    [0.25, '25%'],
    [1, '100%'],
    [1.1 + 0.1, '120%'],
    [3, '300%'],
  ])('labels zoom %s as %s', (zoom, label) => {
    expect(zoomLabel(zoom)).toBe(label);
  });
});

describe('gestureFrame', () => {
  const base = { pointerX: 500, pointerY: 300, box: { x: 23, y: 40, width: 100, height: 80 }, zoom: 1, snapOn: true };

  it.each([
    [
      'a move divides by the zoom and snaps',
      { ...base, handle: null, zoom: 2 },
      530,
      321,
      { x: 40, y: 50, size: null },
    ],
    ['a move without snap', { ...base, handle: null, snapOn: false }, 501.5, 300, { x: 24.5, y: 40, size: null }],
    [
      'an east resize snaps an off-grid widget onto the grid',
      { ...base, handle: 'e' as const },
      510,
      300,
      { x: 20, y: 40, size: { width: 110, height: 80 } },
    ],
    [
      'a west resize stops at 30 with the right edge fixed',
      { ...base, handle: 'w' as const, snapOn: false },
      700,
      300,
      { x: 93, y: 40, size: { width: 30, height: 80 } },
    ],
    [
      'a north resize stops at 30 with the bottom edge fixed',
      { ...base, handle: 'n' as const, snapOn: false },
      500,
      500,
      { x: 23, y: 90, size: { width: 100, height: 30 } },
    ],
  ])('%s', (_name, start, x, y, frame) => {
    expect(gestureFrame(start, x, y)).toEqual(frame);
  });
  // A click, or a move that snaps back to where the widget is, changes nothing
  // and so takes no undo step and leaves the project unchanged.
  it.each([
    ['a press without moving', { ...base, box: { ...base.box, x: 20 }, handle: null }, 500, 300, false],
    ['a move within the snap step', { ...base, box: { ...base.box, x: 20 }, handle: null }, 503, 302, false],
    ['a move by a snap step', { ...base, box: { ...base.box, x: 20 }, handle: null }, 507, 300, true],
    ['a press that snaps an off-grid widget', { ...base, handle: null }, 500, 300, true],
    [
      'a resize of a widget at the minimum past the minimum',
      { ...base, box: { x: 20, y: 40, width: 30, height: 80 }, handle: 'w' as const },
      560,
      300,
      false,
    ],
    ['a resize by one unit without snap', { ...base, handle: 's' as const, snapOn: false }, 500, 301, true],
  ])('changesBox: %s gives %s', (_name, start, x, y, changes) => {
    expect(changesBox(start, gestureFrame(start, x, y))).toBe(changes);
  });
});
