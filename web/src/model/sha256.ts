// SHA-256 (FIPS 180-4) over bytes, synchronous: the PIN stretch runs 5001
// digests in one go, which the web view's asynchronous digest cannot do
// without yielding between them. It works on 32-bit words in typed arrays,
// and the stretch's digests of a digest's hexadecimal text never leave them.

const ROUND_CONSTANTS = new Int32Array([
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
  0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
  0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
  0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
  0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
  0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
  0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
  0xc67178f2,
]);

const INITIAL_HASH = new Int32Array([
  0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
]);

/** Two lower-case hexadecimal digits of each byte as their two character codes in one 16-bit number, the first digit high. */
const HEX_PAIR_CODES = Int32Array.from({ length: 256 }, (_, byte) => {
  const digits = '0123456789abcdef';
  return (digits.charCodeAt(byte >> 4) << 8) | digits.charCodeAt(byte & 15);
});

const schedule = new Int32Array(64);
const roundInputs = new Int32Array(64);

/** Fills words 16 to 63 of the message schedule from its first 16 and adds each round's constant, which is all the rounds need of either. */
function scheduleRoundInputs(words: Int32Array, inputs: Int32Array): void {
  for (let t = 0; t < 16; t++) inputs[t] = (ROUND_CONSTANTS[t] + words[t]) | 0;
  for (let t = 16; t < 64; t++) {
    const x = words[t - 15];
    const y = words[t - 2];
    const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
    const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
    words[t] = (words[t - 16] + s0 + words[t - 7] + s1) | 0;
    inputs[t] = (ROUND_CONSTANTS[t] + words[t]) | 0;
  }
}

/**
 * The 64 rounds over one block, added into the hash state. The rounds are
 * written out eight at a time: instead of shifting all eight working words
 * along after every round, each round writes its two new words (the next
 * "a" and "e") over the two that drop out, and the names take turns in
 * their roles, which come back to the start after eight rounds.
 */
function compressBlock(state: Int32Array, roundInputs: Int32Array): void {
  let a = state[0],
    b = state[1],
    c = state[2],
    d = state[3];
  let e = state[4],
    f = state[5],
    g = state[6],
    h = state[7];
  for (let t = 0; t < 64; t += 8) {
    h =
      (h +
        (((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7))) +
        ((e & f) ^ (~e & g)) +
        roundInputs[t]) |
      0;
    d = (d + h) | 0;
    h =
      (h +
        ((((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10))) +
          ((a & b) ^ (a & c) ^ (b & c)))) |
      0;
    g =
      (g +
        (((d >>> 6) | (d << 26)) ^ ((d >>> 11) | (d << 21)) ^ ((d >>> 25) | (d << 7))) +
        ((d & e) ^ (~d & f)) +
        roundInputs[t + 1]) |
      0;
    c = (c + g) | 0;
    g =
      (g +
        ((((h >>> 2) | (h << 30)) ^ ((h >>> 13) | (h << 19)) ^ ((h >>> 22) | (h << 10))) +
          ((h & a) ^ (h & b) ^ (a & b)))) |
      0;
    f =
      (f +
        (((c >>> 6) | (c << 26)) ^ ((c >>> 11) | (c << 21)) ^ ((c >>> 25) | (c << 7))) +
        ((c & d) ^ (~c & e)) +
        roundInputs[t + 2]) |
      0;
    b = (b + f) | 0;
    f =
      (f +
        ((((g >>> 2) | (g << 30)) ^ ((g >>> 13) | (g << 19)) ^ ((g >>> 22) | (g << 10))) +
          ((g & h) ^ (g & a) ^ (h & a)))) |
      0;
    e =
      (e +
        (((b >>> 6) | (b << 26)) ^ ((b >>> 11) | (b << 21)) ^ ((b >>> 25) | (b << 7))) +
        ((b & c) ^ (~b & d)) +
        roundInputs[t + 3]) |
      0;
    a = (a + e) | 0;
    e =
      (e +
        ((((f >>> 2) | (f << 30)) ^ ((f >>> 13) | (f << 19)) ^ ((f >>> 22) | (f << 10))) +
          ((f & g) ^ (f & h) ^ (g & h)))) |
      0;
    d =
      (d +
        (((a >>> 6) | (a << 26)) ^ ((a >>> 11) | (a << 21)) ^ ((a >>> 25) | (a << 7))) +
        ((a & b) ^ (~a & c)) +
        roundInputs[t + 4]) |
      0;
    h = (h + d) | 0;
    d =
      (d +
        ((((e >>> 2) | (e << 30)) ^ ((e >>> 13) | (e << 19)) ^ ((e >>> 22) | (e << 10))) +
          ((e & f) ^ (e & g) ^ (f & g)))) |
      0;
    c =
      (c +
        (((h >>> 6) | (h << 26)) ^ ((h >>> 11) | (h << 21)) ^ ((h >>> 25) | (h << 7))) +
        ((h & a) ^ (~h & b)) +
        roundInputs[t + 5]) |
      0;
    g = (g + c) | 0;
    c =
      (c +
        ((((d >>> 2) | (d << 30)) ^ ((d >>> 13) | (d << 19)) ^ ((d >>> 22) | (d << 10))) +
          ((d & e) ^ (d & f) ^ (e & f)))) |
      0;
    b =
      (b +
        (((g >>> 6) | (g << 26)) ^ ((g >>> 11) | (g << 21)) ^ ((g >>> 25) | (g << 7))) +
        ((g & h) ^ (~g & a)) +
        roundInputs[t + 6]) |
      0;
    f = (f + b) | 0;
    b =
      (b +
        ((((c >>> 2) | (c << 30)) ^ ((c >>> 13) | (c << 19)) ^ ((c >>> 22) | (c << 10))) +
          ((c & d) ^ (c & e) ^ (d & e)))) |
      0;
    a =
      (a +
        (((f >>> 6) | (f << 26)) ^ ((f >>> 11) | (f << 21)) ^ ((f >>> 25) | (f << 7))) +
        ((f & g) ^ (~f & h)) +
        roundInputs[t + 7]) |
      0;
    e = (e + a) | 0;
    a =
      (a +
        ((((b >>> 2) | (b << 30)) ^ ((b >>> 13) | (b << 19)) ^ ((b >>> 22) | (b << 10))) +
          ((b & c) ^ (b & d) ^ (c & d)))) |
      0;
  }
  state[0] = (state[0] + a) | 0;
  state[1] = (state[1] + b) | 0;
  state[2] = (state[2] + c) | 0;
  state[3] = (state[3] + d) | 0;
  state[4] = (state[4] + e) | 0;
  state[5] = (state[5] + f) | 0;
  state[6] = (state[6] + g) | 0;
  state[7] = (state[7] + h) | 0;
}

/** A 64-character text fills one block exactly, so its second block is always the same padding; its round inputs are computed once. */
const HEX_TEXT_PADDING_INPUTS = (() => {
  const padding = new Int32Array(64);
  padding[0] = 0x80000000 | 0;
  padding[15] = 512;
  const inputs = new Int32Array(64);
  scheduleRoundInputs(padding, inputs);
  return inputs;
})();

/** Appends the 0x80 marker, zero bytes and the 64-bit bit length, as big-endian words. */
function paddedWords(bytes: Uint8Array): Int32Array {
  const words = new Int32Array((((bytes.length + 8) >> 6) + 1) * 16);
  for (let i = 0; i < bytes.length; i++) words[i >> 2] |= bytes[i] << (24 - (i & 3) * 8);
  words[bytes.length >> 2] |= 0x80 << (24 - (bytes.length & 3) * 8);
  words[words.length - 2] = Math.floor(bytes.length / 0x20000000);
  words[words.length - 1] = (bytes.length * 8) | 0;
  return words;
}

/** The digest of the bytes as eight 32-bit words. */
export function sha256Words(bytes: Uint8Array): Int32Array {
  const words = paddedWords(bytes);
  const state = INITIAL_HASH.slice();
  for (let block = 0; block < words.length; block += 16) {
    schedule.set(words.subarray(block, block + 16));
    scheduleRoundInputs(schedule, roundInputs);
    compressBlock(state, roundInputs);
  }
  return state;
}

/** Replaces the digest in state, `times` times, by the digest of its own 64-character hexadecimal text. */
export function digestOwnHexText(state: Int32Array, times: number): void {
  for (let round = 0; round < times; round++) {
    for (let j = 0; j < 8; j++) {
      const word = state[j];
      schedule[2 * j] = (HEX_PAIR_CODES[word >>> 24] << 16) | HEX_PAIR_CODES[(word >>> 16) & 255];
      schedule[2 * j + 1] = (HEX_PAIR_CODES[(word >>> 8) & 255] << 16) | HEX_PAIR_CODES[word & 255];
    }
    scheduleRoundInputs(schedule, roundInputs);
    state.set(INITIAL_HASH);
    compressBlock(state, roundInputs);
    compressBlock(state, HEX_TEXT_PADDING_INPUTS);
  }
}

/** The digest words as 64 lower-case hexadecimal digits. */
export function wordsToHex(state: Int32Array): string {
  let hex = '';
  for (const word of state) hex += (word >>> 0).toString(16).padStart(8, '0');
  return hex;
}
