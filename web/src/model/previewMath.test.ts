import { describe, expect, it } from 'vitest';
import { inkOn } from './ink';
import { gaugeArcPath, gaugeColor, gaugePoint, valueRatio } from './gauge';
import { formatLiveValue, formatValue, isTruthy } from './values';
import { appendChartValue, chartPoints, chartValues, CHART_HISTORY_LENGTH } from './chartHistory';
import { insideFrame, pictureTextPlace } from './pictureText';

describe('gauge geometry', () => {
  it.each([
    [0, 90, 55],
    [90, 50, 15],
    [180, 10, 55],
  ])('gaugePoint(%s) is (%s, %s)', (angle, x, y) => {
    const point = gaugePoint(angle);
    expect(point.x).toBeCloseTo(x, 10);
    expect(point.y).toBeCloseTo(y, 10);
  });

  it.each([
    [0, '#22c55e'],
    [0.79, '#22c55e'],
    [0.8, '#eab308'],
    [0.94, '#eab308'],
    [0.95, '#ef4444'],
    [1, '#ef4444'],
  ])('gaugeColor(%s) is %s', (ratio, color) => {
    expect(gaugeColor(ratio)).toBe(color);
  });

  it.each<[unknown, number, number, number]>([
    [50, 0, 100, 0.5],
    [150, 0, 100, 1],
    [-5, 0, 100, 0],
    [10.5, 10, 10, 0.5],
    [true, 0, 100, 0],
    ['50', 0, 100, 0],
    [undefined, 0, 100, 0],
  ])('ratio of %s in %s..%s is %s', (value, min, max, ratio) => {
    expect(valueRatio(value, min, max)).toBe(ratio);
  });

  it('ends a half-scale arc at the top and a full-scale arc at the right end', () => {
    expect(gaugeArcPath(0.5)).toMatch(/^M10,55 A40,40 0 0,1 50(\.0+\d*)?,15$/);
    expect(gaugeArcPath(1)).toBe('M10,55 A40,40 0 0,1 90,55');
  });
});

describe('formatValue', () => {
  it.each<[unknown, string | undefined, string]>([
    [2.5, 'DINT', '3'],
    [2.5, undefined, '3'],
    [2.5, 'REAL', '2.5'],
    [2.5, 'FLOAT', '2.5'],
    [2.5, 'real', '3'],
    [-2.5, undefined, '-2'],
    [-0.4, undefined, '0'],
    [7, 'REAL', '7.0'],
    [true, 'REAL', 'true'],
    ['abc', undefined, 'abc'],
  ])('formatValue(%s, %s) is %s', (value, dataType, text) => {
    expect(formatValue(value, dataType)).toBe(text);
  });
});

describe('isTruthy', () => {
  it.each<[unknown, boolean]>([
    [true, true],
    [1, true],
    ['1', true],
    ['true', true],
    [2, false],
    ['yes', false],
    ['TRUE', false],
    [false, false],
    [0, false],
    [null, false],
  ])('isTruthy(%s) is %s', (value, expected) => {
    expect(isTruthy(value)).toBe(expected);
  });
});

describe('chart history', () => {
  it('keeps the newest 50 values of a variable, oldest first', () => {
    for (let i = 0; i < 60; i++) appendChartValue('history_keep', i);
    const values = chartValues('history_keep');
    expect(values).toHaveLength(CHART_HISTORY_LENGTH);
    expect(values[0]).toBe(10);
    expect(values[49]).toBe(59);
  });

  it('places points between the smallest and largest value with one decimal', () => {
    expect(chartPoints([0, 5, 10])).toBe('5.0,45.0 50.0,26.0 95.0,7.0');
    expect(chartPoints([3, 3])).toBe('5.0,45.0 95.0,45.0');
    expect(chartPoints([3])).toBe('');
  });
});

describe('inkOn', () => {
  it.each([
    ['#3b82f6', '#000'], // the idle button blue: white reads at 3.7:1 only
    ['#22c55e', '#000'],
    ['#1d4ed8', '#fff'],
    ['#FFF', '#000'],
    ['#000000', '#fff'],
    ['red', '#fff'], // not a hex colour: left as it was
    ['#12345', '#fff'],
  ])('on %s writes %s', (face, ink) => {
    expect(inkOn(face)).toBe(ink);
  });
});

describe('formatLiveValue', () => {
  const f32 = Math.fround;
  it.each<[string, unknown, string]>([
    ['a REAL off the wire', f32(51.16), '51.16'],
    ['another REAL', f32(38.26), '38.26'],
    ['a negative REAL', f32(-2.5), '-2.5'],
    ['a REAL needing eight digits', f32(1 / 3), '0.33333334'],
    ['a REAL just above one', f32(1.0000001), '1.0000001'],
    ['a small REAL, written out without an exponent', f32(1.5e-7), '0.00000015'],
    ['the smallest REAL above zero', f32(1e-45), `0.${'0'.repeat(44)}1`],
    ['a whole REAL', f32(7), '7'],
    ['a DINT a float holds only when rounded', 123456789, '123456789'],
    ['a DINT a float holds exactly', 123456792, '123456792'],
    ['a number from the list that is no float', 0.1, '0.1'],
    ['a number from the list that is no float, long', 51.123456789, '51.123456789'],
    ['a BOOL', true, 'true'],
    ['a text', 'abc', 'abc'],
    ['NaN', NaN, 'NaN'],
    ['infinity', -Infinity, '-Infinity'],
  ])('%s: %s is written %s', (_case, value, text) => {
    expect(formatLiveValue(value)).toBe(text);
  });

  it('writes every REAL it is given so that it reads back as the same float', () => {
    const bytes = new DataView(new ArrayBuffer(4));
    for (let bits = 0x3f800001; bits < 0x7f000000; bits += 0x00f3d1e7) {
      bytes.setUint32(0, bits);
      const value = bytes.getFloat32(0);
      const text = formatLiveValue(value);
      expect(Math.fround(Number(text)), text).toBe(value);
      expect(text).not.toMatch(/e/);
    }
  });
});

describe('texts over a fitted picture', () => {
  // A 100 × 60 picture with a text of 10 units whose baseline is at 50.
  it.each([
    [
      'as wide as the box allows, centred down it',
      { left: 4, top: 4, width: 100, height: 100 },
      { top: 4 + 20 + 50 - 8.5, fontSize: 10 },
    ],
    ['as high as the box allows', { left: 0, top: 0, width: 400, height: 120 }, { top: 100 - 17, fontSize: 20 }],
    ['in a box with no room', { left: 0, top: 0, width: 0, height: 50 }, { top: 25, fontSize: 0 }],
  ])('%s', (_, box, expected) => {
    const place = pictureTextPlace(box, 100, 60, { y: 50, size: 10 });
    expect(place.left).toBe(box.left);
    expect(place.width).toBe(box.width);
    expect(place.top).toBeCloseTo(expected.top, 10);
    expect(place.fontSize).toBeCloseTo(expected.fontSize, 10);
  });

  it('takes the frame border and the inset off every side, and never gives a box below nothing', () => {
    expect(insideFrame(120, 80, 4)).toEqual({ left: 4, top: 4, width: 110, height: 70 });
    expect(insideFrame(6, 6, 4)).toEqual({ left: 4, top: 4, width: 0, height: 0 });
  });
});
