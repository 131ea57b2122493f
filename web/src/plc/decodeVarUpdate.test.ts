import { describe, expect, it } from 'vitest';
import { decodeVarUpdate } from './decodeVarUpdate';

function hex(text: string): Uint8Array {
  return Uint8Array.from(
    text
      .split(/\s+/)
      .filter(Boolean)
      .map((pair) => Number.parseInt(pair, 16)),
  );
}

// One record: name length, name bytes, type code, 4 value bytes, 4 timestamp bytes.
function record(nameHex: string, type: number, valueHex: string, timestampHex = '00 00 00 00'): string {
  const length = hex(nameHex).length;
  return `${(length & 0xff).toString(16)} ${(length >> 8).toString(16)} ${nameHex} ${type.toString(16)} ${valueHex} ${timestampHex}`;
}

function frame(count: number, ...records: string[]): Uint8Array {
  return hex(`${count.toString(16)} 00 ${records.join(' ')}`);
}

describe('decodeVarUpdate', () => {
  it.each([
    { name: 'WORD reads unsigned', type: 7, value: 'ff ff ff ff', expected: { type: 'WORD', value: 4294967295 } },
    { name: 'DWORD reads unsigned', type: 8, value: 'ff ff ff ff', expected: { type: 'DWORD', value: 4294967295 } },
    { name: 'DINT reads signed', type: 3, value: 'ff ff ff ff', expected: { type: 'DINT', value: -1 } },
    { name: 'BOOL is true for any non-zero', type: 0, value: '02 00 00 00', expected: { type: 'BOOL', value: true } },
    { name: 'BOOL -1 is true', type: 0, value: 'ff ff ff ff', expected: { type: 'BOOL', value: true } },
    { name: 'BOOL 0 is false', type: 0, value: '00 00 00 00', expected: { type: 'BOOL', value: false } },
    { name: 'REAL reads a 32-bit float', type: 4, value: '00 00 c0 3f', expected: { type: 'REAL', value: 1.5 } },
    {
      name: 'an unlisted code reads signed and UNKNOWN',
      type: 200,
      value: 'fe ff ff ff',
      expected: { type: 'UNKNOWN', value: -2 },
    },
    { name: 'STRING carries an integer', type: 6, value: '2a 00 00 00', expected: { type: 'STRING', value: 42 } },
  ])('$name', ({ type, value, expected }) => {
    expect(decodeVarUpdate(frame(1, record('41', type, value)))).toEqual([{ name: 'A', ...expected }]);
  });

  it('decodes names as UTF-8, dropping a leading byte-order mark and replacing bad bytes', () => {
    const decoded = decodeVarUpdate(
      frame(
        3,
        record('c3 a9', 3, '01 00 00 00'),
        record('ef bb bf 41', 3, '01 00 00 00'),
        record('ff', 3, '01 00 00 00'),
      ),
    );
    expect(decoded.map((each) => each.name)).toEqual(['é', 'A', '\uFFFD']);
  });

  it.each([
    { name: 'fewer than 2 bytes', bytes: hex('01'), names: [] },
    { name: 'a count of 0', bytes: frame(0, record('41', 3, '01 00 00 00')), names: [] },
    {
      name: 'bytes after the counted records',
      bytes: frame(1, record('41', 3, '01 00 00 00'), record('42', 3, '01 00 00 00')),
      names: ['A'],
    },
    {
      name: 'a last record with half its timestamp',
      bytes: frame(2, record('41', 3, '01 00 00 00'), record('42', 3, '01 00 00 00', '00 00')),
      names: ['A', 'B'],
    },
    {
      name: 'a last record with 3 value bytes',
      bytes: frame(2, record('41', 3, '01 00 00 00'), record('42', 3, '01 00 00', '')),
      names: ['A'],
    },
    {
      name: 'a name longer than the frame',
      bytes: hex('02 00 01 00 41 03 01 00 00 00 00 00 00 00 09 00 42'),
      names: ['A'],
    },
    { name: 'a count larger than the records', bytes: frame(5, record('41', 3, '01 00 00 00')), names: ['A'] },
  ])('stops cleanly at $name', ({ bytes, names }) => {
    expect(decodeVarUpdate(bytes).map((each) => each.name)).toEqual(names);
  });

  it('reads a frame that sits inside a larger buffer', () => {
    const whole = hex(
      `01 ${frame(1, record('41', 2, '07 00 00 00')).reduce((text, byte) => `${text} ${byte.toString(16)}`, '')}`,
    );
    expect(decodeVarUpdate(whole.subarray(1))).toEqual([{ name: 'A', type: 'INT', value: 7 }]);
  });
});
