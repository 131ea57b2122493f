import { digestOwnHexText, sha256Words, wordsToHex } from './sha256';

/** Digests of one PIN hash: one over salt and PIN, then this many over the previous digest. */
const STRETCH_ROUNDS = 5000;

function toHex(bytes: Uint8Array): string {
  let text = '';
  for (const byte of bytes) text += byte.toString(16).padStart(2, '0');
  return text;
}

/** The text's characters taken as single bytes; a character above U+00FF makes it the empty text. */
function latin1Bytes(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code > 0xff) return new Uint8Array(0);
    bytes[i] = code;
  }
  return bytes;
}

export function sha256Hex(text: string): string {
  return wordsToHex(sha256Words(latin1Bytes(text)));
}

/**
 * The salted, stretched PIN hash that the runtime page recomputes for an entered PIN: the digest of salt and PIN,
 * then each digest over the hexadecimal text of the one before, kept as words in between.
 */
export function stretchPin(salt: string, pin: string): string {
  const state = sha256Words(latin1Bytes(salt + pin));
  digestOwnHexText(state, STRETCH_ROUNDS);
  return wordsToHex(state);
}

/** 16 cryptographically random bytes as 32 lower-case hexadecimal digits. */
export function generateSalt(): string {
  return toHex(crypto.getRandomValues(new Uint8Array(16)));
}

/** A PIN is exactly four ASCII digits. */
export function isPin(text: string): boolean {
  return /^[0-9]{4}$/.test(text);
}

/** What a PIN field keeps of a typed or pasted text: its digits, at most four. */
export function pinDigits(text: string): string {
  return text.replace(/[^0-9]/g, '').slice(0, 4);
}
