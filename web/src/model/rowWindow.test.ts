import { describe, expect, it } from 'vitest';
import { rowsInView } from './rowWindow';

describe('rowsInView', () => {
  // 1000 rows 26 px apart in a view 312 px high (12 rows), 4 spare rows each side.
  it.each([
    ['at the top', 0, 312, { first: 0, end: 16 }],
    ['a row and a half down', 39, 312, { first: 0, end: 18 }],
    ['in the middle', 13000, 312, { first: 496, end: 516 }],
    ['at the bottom', 26000 - 312, 312, { first: 984, end: 1000 }],
    ['scrolled past the end', 30000, 312, { first: 1000, end: 1000 }],
    ['before the view is measured', 0, 0, { first: 0, end: 4 }],
    ['pulled above the top', -50, 312, { first: 0, end: 16 }],
  ])('%s', (_name, scrollTop, viewHeight, expected) => {
    expect(rowsInView(1000, 26, scrollTop, viewHeight, 4)).toEqual(expected);
  });

  it('draws nothing of an empty list and at most the list of a short one', () => {
    expect(rowsInView(0, 26, 0, 312, 4)).toEqual({ first: 0, end: 0 });
    expect(rowsInView(3, 26, 0, 312, 4)).toEqual({ first: 0, end: 3 });
  });
});
