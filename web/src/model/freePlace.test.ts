import { describe, expect, it } from 'vitest';
import { freePlace } from './freePlace';
import type { Box } from './resize';

const AREA = { width: 1024, height: 600, step: 10 };
const GAUGE = { width: 120, height: 120 };

describe('freePlace', () => {
  it.each<[string, Box[], { x: number; y: number }]>([
    ['an empty canvas gives the first place', [], { x: 10, y: 10 }],
    ['a widget at the first place pushes the new one right of it', [{ x: 10, y: 10, ...GAUGE }], { x: 130, y: 10 }],
    ['edges that only touch do not overlap', [{ x: 0, y: 0, width: 10, height: 10 }], { x: 10, y: 10 }],
    [
      'a full first row sends it to the next row that is clear',
      [{ x: 0, y: 0, width: 1024, height: 95 }],
      { x: 10, y: 100 },
    ],
    ['a widget off the grid is kept clear of too', [{ x: 15, y: 15, width: 30, height: 30 }], { x: 50, y: 10 }],
    ['a canvas without room takes it at the first place', [{ x: 0, y: 0, width: 1024, height: 600 }], { x: 10, y: 10 }],
  ])('%s', (_name, boxes, expected) => {
    expect(freePlace(boxes, GAUGE, AREA)).toEqual(expected);
  });

  it('never places the widget past the canvas edge', () => {
    const column = [{ x: 0, y: 0, width: 980, height: 600 }];
    expect(freePlace(column, { width: 40, height: 40 }, AREA)).toEqual({ x: 980, y: 10 });
    expect(freePlace(column, { width: 50, height: 40 }, AREA)).toEqual({ x: 10, y: 10 });
  });
});
