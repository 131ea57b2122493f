import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { generateSalt, isPin, pinDigits, sha256Hex, stretchPin } from './pinHash';

function referenceStretch(salt: string, pin: string): string {
  let digest = createHash('sha256').update(Buffer.from(salt + pin, 'latin1')).digest('hex');
  for (let i = 0; i < 5000; i++) digest = createHash('sha256').update(digest, 'latin1').digest('hex');
  return digest;
}

describe('sha256Hex', () => {
  it.each([
    ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['é', createHash('sha256').update(Buffer.from([0xe9])).digest('hex')],
    ['a\u0100', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
  ])('digests %j', (text, hex) => {
    expect(sha256Hex(text)).toBe(hex);
  });

  it('handles messages across block boundaries', () => {
    for (const length of [55, 56, 63, 64, 65, 119, 120, 200]) {
      const text = 'x'.repeat(length);
      expect(sha256Hex(text)).toBe(createHash('sha256').update(text).digest('hex'));
    }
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
    const bytes = [...salt + pin].some((c) => c.charCodeAt(0) > 0xff) ? '' : salt + pin;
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
