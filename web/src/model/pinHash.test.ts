import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { generateSalt, isPin, pinDigits, sha256Hex, stretchPin } from './pinHash';

/** One row of the SHA-256 vectors the runtime page's tests check too: the UTF-8 bytes of text, or hex, repeat times. */
interface Sha256Vector {
  name: string;
  text?: string;
  hex?: string;
  repeat?: number;
  sha256: string;
}

const SHA256_VECTORS = (
  JSON.parse(readFileSync(new URL('../../../tests/vectors/sha256.json', import.meta.url), 'utf8')) as {
    vectors: Sha256Vector[];
  }
).vectors;

/** The vector's message as sha256Hex takes bytes: one character per byte. */
function messageText(vector: Sha256Vector): string {
  const bytes = vector.text !== undefined ? Buffer.from(vector.text, 'utf8') : Buffer.from(vector.hex ?? '', 'hex');
  return bytes.toString('latin1').repeat(vector.repeat ?? 1);
}

function referenceStretch(salt: string, pin: string): string {
  let digest = createHash('sha256')
    .update(Buffer.from(salt + pin, 'latin1'))
    .digest('hex');
  for (let i = 0; i < 5000; i++) digest = createHash('sha256').update(digest, 'latin1').digest('hex');
  return digest;
}

describe('sha256Hex', () => {
  it.each(SHA256_VECTORS)('gives the digest of the vector $name', (vector) => {
    expect(sha256Hex(messageText(vector))).toBe(vector.sha256);
  });

  // A character is one byte; one above U+00FF has no byte, and the text is digested as the empty one.
  it.each([
    [
      'é',
      createHash('sha256')
        .update(Buffer.from([0xe9]))
        .digest('hex'),
    ],
    ['a\u0100', createHash('sha256').digest('hex')],
  ])('digests %j', (text, hex) => {
    expect(sha256Hex(text)).toBe(hex);
  });
});

describe('stretchPin', () => {
  // A salt with a character above U+00FF starts the chain from the digest of the empty text, as the runtime page does.
  it.each([
    ['00112233445566778899aabbccddeeff', '1234'],
    ['', ''],
    ['\u00ff\u00e9', '0000'],
    ['\u20ac', '1234'],
  ])('equals 5001 chained digests of %j and %j', (salt, pin) => {
    const bytes = [...(salt + pin)].some((c) => c.charCodeAt(0) > 0xff) ? '' : salt + pin;
    expect(stretchPin(salt, pin)).toBe(referenceStretch(bytes, ''));
  });

  it('differs for another PIN and repeats for the same', () => {
    const salt = '00112233445566778899aabbccddeeff';
    expect(stretchPin(salt, '1234')).toBe(stretchPin(salt, '1234'));
    expect(stretchPin(salt, '1235')).not.toBe(stretchPin(salt, '1234'));
  });
});

describe('PIN input', () => {
  it.each([
    ['12a3', '123'],
    ['123456', '1234'],
    ['٣1', '1'],
  ])('keeps the digits of %j', (typed, kept) => {
    expect(pinDigits(typed)).toBe(kept);
  });

  it.each([
    ['1234', true],
    ['123', false],
    ['12345', false],
    ['12a4', false],
  ])('isPin(%j) is %s', (text, expected) => {
    expect(isPin(text)).toBe(expected);
  });

  it('makes 32 lower-case hexadecimal digits of salt', () => {
    expect(generateSalt()).toMatch(/^[0-9a-f]{32}$/);
    expect(generateSalt()).not.toBe(generateSalt());
  });
});
