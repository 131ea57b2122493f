import { describe, expect, it } from 'vitest';
import { jsonSyntaxError } from './jsonSyntax';

describe('where a text stops being JSON', () => {
  it.each([
    ['{"screens": [', 1, 14, 'unexpected end of the file'],
    ['', 1, 1, 'unexpected end of the file'],
    ['{\n  "a": 1,\n  "b" 2\n}', 3, 7, 'expected ":" after the key'],
    ['{\n  "a": 1\n  "b": 2\n}', 3, 3, 'expected "," or "}"'],
    ['[1, 2,]', 1, 7, 'unexpected character "]"'],
    ['{"a": 1,}', 1, 9, 'expected a key in double quotes'],
    ["{'a': 1}", 1, 2, 'expected a key in double quotes'],
    ['{"a": tru}', 1, 7, 'unexpected character "t"'],
    ['{"a": 01}', 1, 8, 'expected "," or "}"'],
    ['{"a": NaN}', 1, 7, 'unexpected character "N"'],
    ['{"a": "x\ty"}', 1, 9, 'U+0009 inside a text, which must be written as an escape'],
    ['{"a": "\\x"}', 1, 8, 'an unknown escape "\\x"'],
    ['{"a": "\\u12g4"}', 1, 8, '"\\u" without four hexadecimal digits'],
    ['{"a": "open}', 1, 13, 'a text without its closing quote'],
    ['{} {}', 1, 4, 'more text after the end of the JSON value'],
    // Invisible characters are named by their code; a character beyond U+FFFF is one column.
    ['{"a":\u00a01}', 1, 6, 'unexpected character U+00A0'],
    ['["😀", \u200b]', 1, 7, 'unexpected character U+200B'],
    ['\r\n[\r\n  1 2]', 3, 5, 'expected "," or "]"'],
  ])('%j: line %i, column %i, %s', (text, line, column, reason) => {
    expect(() => JSON.parse(text)).toThrow(SyntaxError);
    expect(jsonSyntaxError(text)).toEqual({ line, column, reason });
  });

  it.each([
    '{}',
    '[]',
    ' {"a": [1, -0.5e+3, 0, true, false, null, "\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9"], "b": {}} ',
    '"text"',
    '-0',
    '[[[]],[{}]]',
  ])('finds nothing wrong in %j', (text) => {
    expect(() => JSON.parse(text)).not.toThrow();
    expect(jsonSyntaxError(text)).toBeNull();
  });

  it('follows deep nesting without running out of stack', () => {
    const depth = 200_000;
    expect(jsonSyntaxError('['.repeat(depth) + ']'.repeat(depth))).toBeNull();
    expect(jsonSyntaxError(`${'['.repeat(depth)}1,]`)).toEqual({
      line: 1,
      column: depth + 3,
      reason: 'unexpected character "]"',
    });
  });
});
