import { describe, expect, it } from 'vitest';
import { readVariables } from './variableList';

describe("the bridge's variable list", () => {
  it('leaves out every entry without a text name and keeps the rest in order', () => {
    const entries = [
      { name: 42, type: 'BOOL', value: true },
      { name: null, type: 'BOOL' },
      { type: 'BOOL', value: false },
      null,
      'pump_alarm',
      ['pump_alarm', 'BOOL'],
      { name: { text: 'x' }, type: 'BOOL' },
      { name: 'pump_alarm', type: 'BOOL', value: false, unit: 'none' },
      { name: '', type: 'DINT', value: 0 },
    ];
    expect(readVariables({ variables: entries })).toEqual([
      { name: 'pump_alarm', type: 'BOOL', value: false },
      { name: '', type: 'DINT', value: 0 },
    ]);
  });

  it('gives a type that is no text the name UNKNOWN, as a frame does for an unlisted code', () => {
    const entries = [
      { name: 'a', type: 3, value: 1 },
      { name: 'b', type: { code: 3 } },
      { name: 'c', value: 2 },
    ];
    expect(readVariables({ variables: entries })).toEqual([
      { name: 'a', type: 'UNKNOWN', value: 1 },
      { name: 'b', type: 'UNKNOWN', value: undefined },
      { name: 'c', type: 'UNKNOWN', value: 2 },
    ]);
  });

  it.each([
    ['null', null, null],
    ['a list that is not a list', { variables: 'x' }, null],
    ['an object without the key', {}, []],
    ['a null list', { variables: null }, []],
  ])('reads %s', (_name, body, expected) => {
    expect(readVariables(body)).toEqual(expected);
  });
});
