// Where a text stops being JSON, and why, in words that do not depend on the
// engine: WebKit's parser names no place at all, and a project file from
// another tool is mended in an editor that counts lines and columns.

export interface JsonSyntaxError {
  /** 1-based line, lines ending at each line feed. */
  line: number;
  /** 1-based column, in characters (a character beyond U+FFFF counts once). */
  column: number;
  reason: string;
}

const WHITESPACE = new Set([' ', '\t', '\n', '\r']);
const ESCAPES = new Set(['"', '\\', '/', 'b', 'f', 'n', 'r', 't']);
const NUMBER = /-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?/y;
const HEX4 = /[0-9a-fA-F]{4}/y;
const LITERALS = ['true', 'false', 'null'];

/** A character as a message names it: printable ones quoted, others by their code, so an invisible one shows. */
function describeCharacter(character: string): string {
  const code = character.codePointAt(0)!;
  if (/^[\p{L}\p{N}\p{P}\p{S}]$/u.test(character)) return `"${character}"`;
  return `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
}

interface Failure {
  offset: number;
  reason: string;
}

/**
 * Reads the text as strict JSON, only to find its first error. A container
 * open on the way is an entry of a list, not a call, so deep nesting cannot
 * overflow the stack.
 */
function firstError(text: string): Failure | null {
  let at = 0;
  // Per open container, the character that closes it.
  const open: string[] = [];
  // What comes next: a value, a key and its value, or (null) what follows a value.
  let due: 'value' | 'key' | null = 'value';

  const fail = (reason: string): Failure => ({ offset: at, reason });
  const unexpected = () =>
    at >= text.length
      ? fail('unexpected end of the file')
      : fail(`unexpected character ${describeCharacter(String.fromCodePoint(text.codePointAt(at)!))}`);
  const skipWhitespace = () => {
    while (at < text.length && WHITESPACE.has(text[at])) at++;
  };

  function readString(): Failure | null {
    at++;
    for (;;) {
      if (at >= text.length) return fail('a text without its closing quote');
      const character = text[at];
      if (character === '"') {
        at++;
        return null;
      }
      if (character < ' ')
        return fail(`${describeCharacter(character)} inside a text, which must be written as an escape`);
      if (character !== '\\') {
        at++;
        continue;
      }
      const escape = text[at + 1];
      if (escape === 'u') {
        HEX4.lastIndex = at + 2;
        if (!HEX4.test(text)) return fail('"\\u" without four hexadecimal digits');
        at += 6;
      } else if (escape !== undefined && ESCAPES.has(escape)) {
        at += 2;
      } else {
        return fail(`an unknown escape "\\${escape ?? ''}"`);
      }
    }
  }

  /** Reads `"key":`, up to the value. */
  function readKey(): Failure | null {
    if (text[at] !== '"') return at >= text.length ? unexpected() : fail('expected a key in double quotes');
    const failure = readString();
    if (failure) return failure;
    skipWhitespace();
    if (text[at] !== ':') return at >= text.length ? unexpected() : fail('expected ":" after the key');
    at++;
    return null;
  }

  /** Reads a text, a number, true, false or null. */
  function readScalar(): Failure | null {
    if (text[at] === '"') return readString();
    NUMBER.lastIndex = at;
    if (NUMBER.test(text)) {
      at = NUMBER.lastIndex;
      return null;
    }
    const literal = LITERALS.find((word) => text.startsWith(word, at));
    if (literal === undefined) return unexpected();
    at += literal.length;
    return null;
  }

  for (;;) {
    skipWhitespace();
    if (due === 'key') {
      const failure = readKey();
      if (failure) return failure;
      due = 'value';
      continue;
    }
    if (due === 'value') {
      const character = text[at];
      if (character === '{' || character === '[') {
        at++;
        const close = character === '{' ? '}' : ']';
        skipWhitespace();
        if (text[at] === close) {
          at++;
          due = null;
        } else {
          open.push(close);
          due = close === '}' ? 'key' : 'value';
        }
        continue;
      }
      const failure = readScalar();
      if (failure) return failure;
      due = null;
      continue;
    }
    // A value has ended.
    if (open.length === 0) return at < text.length ? fail('more text after the end of the JSON value') : null;
    const close = open[open.length - 1];
    if (text[at] === close) {
      at++;
      open.pop();
    } else if (text[at] === ',') {
      at++;
      due = close === '}' ? 'key' : 'value';
    } else {
      return at >= text.length ? unexpected() : fail(`expected "," or "${close}"`);
    }
  }
}

/** The first syntax error of the text as JSON, with its place, or null for valid JSON. */
export function jsonSyntaxError(text: string): JsonSyntaxError | null {
  const failure = firstError(text);
  if (failure === null) return null;
  const before = text.slice(0, failure.offset);
  const lineStart = before.lastIndexOf('\n') + 1;
  return {
    line: before.split('\n').length,
    column: [...before.slice(lineStart)].length + 1,
    reason: failure.reason,
  };
}
