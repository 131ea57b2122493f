// --- Access Control ---
var ACCESS_CONFIG = {
  operatorPinHash: "{{OPERATOR_PIN_HASH}}",
  supervisorPinHash: "{{SUPERVISOR_PIN_HASH}}",
  salt: "{{SALT}}",
  autoLogoutMinutes: {{AUTO_LOGOUT_MINUTES}}
};
var currentRole = 'viewer';
var pinBuffer = '';
var wrongAttempts = 0;
var lockoutUntil = 0;
var lockoutEndsBy = 0;
var autoLogoutTimer = null;
var loginDeadline = null;

var ROLE_LEVELS = { viewer: 0, operator: 1, supervisor: 2 };
var ROLE_BADGES = { viewer: '🔒 Viewer', operator: '👤 Operator', supervisor: '👑 Supervisor' };
var PIN_LENGTH = 4;
var MAX_WRONG_ATTEMPTS = 3;
var LOCKOUT_MS = 30000;
// The countdown looks at the clocks at least this often, so a login that ran
// out while the device slept (when no timer runs) ends within this time.
var AUTO_LOGOUT_TICK_MS = 1000;

function roleLevel(role) {
  return Object.prototype.hasOwnProperty.call(ROLE_LEVELS, role) ? ROLE_LEVELS[role] : 0;
}

function checkRole(required) {
  return roleLevel(currentRole) >= roleLevel(required);
}

function setControlLocked(element, locked) {
  element.style.opacity = locked ? '0.5' : '1';
  element.style.pointerEvents = locked ? 'none' : 'auto';
}

function applyRoleToControls() {
  var viewing = currentRole === 'viewer';
  // A control is also disabled while locked: without pointer events it
  // still takes the keyboard (Tab reaches it, Space or Enter presses it,
  // the arrow keys move a slider).
  document.querySelectorAll('.widget.button button').forEach(function (button) {
    var locked = viewing || !checkRole(button.closest('.widget.button').getAttribute('data-role'));
    setControlLocked(button, locked);
    button.disabled = locked;
  });
  document.querySelectorAll('.widget.slider input[type="range"]').forEach(function (input) {
    input.disabled = viewing || !checkRole(input.closest('.widget.slider').getAttribute('data-role'));
  });
  document.querySelectorAll('[data-role]').forEach(function (element) {
    setControlLocked(element, !checkRole(element.getAttribute('data-role')));
  });
  var indicator = document.getElementById('role-indicator');
  if (indicator) indicator.textContent = ROLE_BADGES[currentRole];
}

// --- PIN Keypad ---
function showPinMessage(text) {
  var line = document.getElementById('pin-error');
  if (line) line.textContent = text;
}

function showPinModal() {
  document.getElementById('pin-modal').style.display = 'flex';
  pinBuffer = '';
  updatePinDots();
  showPinMessage('');
}

function closePinModal() {
  document.getElementById('pin-modal').style.display = 'none';
  pinBuffer = '';
  updatePinDots();
}

function updatePinDots() {
  var dots = document.querySelectorAll('.pin-dot');
  for (var i = 0; i < dots.length; i++) {
    dots[i].style.background = i < pinBuffer.length ? '#22c55e' : '#444';
  }
}

function enterPinBackspace() {
  pinBuffer = pinBuffer.slice(0, -1);
  updatePinDots();
}

function enterPinDigit(d) {
  boundLockout();
  var remaining = lockoutRemainingMs();
  if (remaining > 0) {
    showPinMessage('Locked out. Wait ' + Math.ceil(remaining / 1000) + 's');
    return;
  }
  if (pinBuffer.length >= PIN_LENGTH) return;
  pinBuffer += d;
  updatePinDots();
  if (pinBuffer.length < PIN_LENGTH) return;
  var pending;
  try {
    pending = hashPin(pinBuffer);
  } catch (e) {
    showPinMessage('Hash error');
    pinBuffer = '';
    updatePinDots();
    return;
  }
  pending.then(acceptPinHash);
}

// The supervisor hash is tried first, so equal hashes give the higher role.
function acceptPinHash(hash) {
  if (hash === ACCESS_CONFIG.supervisorPinHash) {
    currentRole = 'supervisor';
  } else if (hash === ACCESS_CONFIG.operatorPinHash) {
    currentRole = 'operator';
  } else {
    rejectPin();
    return;
  }
  wrongAttempts = 0;
  persistPinState();
  closePinModal();
  applyRoleToControls();
  startAutoLogoutTimer();
}

// The lockout is never cleared: after three wrong PINs every further wrong
// one locks again at once, until a correct PIN resets the count.
function rejectPin() {
  wrongAttempts++;
  if (wrongAttempts >= MAX_WRONG_ATTEMPTS) {
    lockoutUntil = Date.now() + LOCKOUT_MS;
    lockoutEndsBy = performance.now() + LOCKOUT_MS;
    showPinMessage('3 wrong attempts. Wait 30s.');
  } else {
    showPinMessage('Wrong PIN (' + wrongAttempts + '/3)');
  }
  persistPinState();
  pinBuffer = '';
  updatePinDots();
}

function persistPinState() {
  try {
    sessionStorage.setItem('pinAttempts', String(wrongAttempts));
    sessionStorage.setItem('pinLockoutUntil', String(lockoutUntil));
  } catch (e) {}
}

function readStoredNumber(key) {
  var value = parseInt(sessionStorage.getItem(key), 10);
  return value ? value : 0;
}

// --- Lockout ---
// The lockout is kept on two clocks: lockoutUntil on the wall clock, which
// outlives a reload, and lockoutEndsBy on the page's steady clock, which no
// one can set back. It ends when either has run out, so it never lasts
// longer than its own 30 s, whatever is done to the wall clock.
function lockoutRemainingMs() {
  return Math.min(lockoutUntil - Date.now(), lockoutEndsBy - performance.now());
}

// A wall clock set back leaves the stored end far in the future; it is
// pulled in to what is really left, so a reload finds no more than that.
function boundLockout() {
  var latestEnd = Date.now() + Math.max(lockoutRemainingMs(), 0);
  if (lockoutUntil <= latestEnd) return;
  lockoutUntil = latestEnd;
  persistPinState();
}

// After a reload only the stored wall-clock end is known; what is left of
// it counts, at most the whole 30 s.
function restoreLockout() {
  var left = Math.min(Math.max(lockoutUntil - Date.now(), 0), LOCKOUT_MS);
  lockoutEndsBy = performance.now() + left;
  boundLockout();
}

// --- Auto-logout ---
// The login's deadline is kept on both clocks: the steady clock stands still
// while the device sleeps, the wall clock may be set back; the login ends as
// soon as either says its time is up.
function loginExpired() {
  return loginDeadline !== null && (Date.now() >= loginDeadline.wall || performance.now() >= loginDeadline.steady);
}

function endLogin() {
  if (autoLogoutTimer !== null) {
    clearTimeout(autoLogoutTimer);
    autoLogoutTimer = null;
  }
  loginDeadline = null;
  currentRole = 'viewer';
  applyRoleToControls();
}

function tickAutoLogout() {
  autoLogoutTimer = null;
  if (loginExpired()) {
    endLogin();
    return;
  }
  var left = Math.min(loginDeadline.wall - Date.now(), loginDeadline.steady - performance.now());
  autoLogoutTimer = setTimeout(tickAutoLogout, Math.min(left, AUTO_LOGOUT_TICK_MS));
}

function startAutoLogoutTimer() {
  if (autoLogoutTimer !== null) {
    clearTimeout(autoLogoutTimer);
    autoLogoutTimer = null;
  }
  loginDeadline = null;
  if (currentRole === 'viewer') return;
  var duration = ACCESS_CONFIG.autoLogoutMinutes * 60 * 1000;
  loginDeadline = { wall: Date.now() + duration, steady: performance.now() + duration };
  tickAutoLogout();
}

// Runs before any other handler of a touch, click or key: a login that ran
// out while no timer could notice (a sleeping device, a frozen tab) ends
// first, and that input does nothing else, so it can neither operate a
// control with the old role nor restart the countdown.
function endExpiredLoginBeforeInput(event) {
  if (!loginExpired()) return;
  endLogin();
  event.preventDefault();
  event.stopImmediatePropagation();
}

// --- PIN Hash ---
// SHA-256 written out here so the page needs no platform cryptography. The
// initial hash words and round constants are the first 32 bits of the
// fractional parts of the square roots (of the first 8 primes) and cube
// roots (of the first 64 primes); they are derived at the first digest and
// kept on the function, with the tables the PIN stretch works from.
function deriveSha256Constants() {
  var primes = [];
  for (var candidate = 2; primes.length < 64; candidate++) {
    var isPrime = true;
    for (var i = 0; i < primes.length && primes[i] * primes[i] <= candidate; i++) {
      if (candidate % primes[i] === 0) {
        isPrime = false;
        break;
      }
    }
    if (isPrime) primes.push(candidate);
  }
  function fractionWord(root) {
    return ((root - Math.floor(root)) * 4294967296) >>> 0;
  }
  var initial = new Int32Array(8);
  var rounds = new Int32Array(64);
  for (var k = 0; k < 64; k++) {
    if (k < 8) initial[k] = fractionWord(Math.sqrt(primes[k]));
    rounds[k] = fractionWord(Math.cbrt(primes[k]));
  }
  var constants = {
    initial: initial,
    rounds: rounds,
    state: new Int32Array(8),
    schedule: new Int32Array(64),
    roundInputs: new Int32Array(64),
    hexPairCodes: new Int32Array(256),
    hexPairTexts: [],
    hexTextPaddingInputs: new Int32Array(64)
  };
  fillHexPairTables(constants);
  fillHexTextPaddingInputs(constants);
  return constants;
}

function sha256Constants() {
  if (!sha256Hex.constants) sha256Hex.constants = deriveSha256Constants();
  return sha256Hex.constants;
}

// Each byte's two lower-case hexadecimal digits, as a text and as the two
// character codes in one 16-bit number (the first digit high), so a digest
// becomes the words of its own hexadecimal text without building a text.
function fillHexPairTables(constants) {
  var digits = '0123456789abcdef';
  for (var byte = 0; byte < 256; byte++) {
    var high = digits.charCodeAt(byte >> 4);
    var low = digits.charCodeAt(byte & 15);
    constants.hexPairCodes[byte] = (high << 8) | low;
    constants.hexPairTexts.push(String.fromCharCode(high, low));
  }
}

// A 64-character text fills one block exactly, so its second block is
// always the same padding (the marker bit and the length of 512 bits); its
// round inputs are computed once.
function fillHexTextPaddingInputs(constants) {
  var schedule = new Int32Array(64);
  schedule[0] = 0x80000000 | 0;
  schedule[15] = 512;
  scheduleRoundInputs(schedule, constants.rounds, constants.hexTextPaddingInputs);
}

// The text's characters as bytes, padded to whole 64-byte blocks and read
// as big-endian 32-bit words; null when a character is above U+00FF.
function paddedWords(text) {
  var length = text.length;
  var words = new Int32Array((((length + 8) >> 6) + 1) * 16);
  for (var i = 0; i < length; i++) {
    var code = text.charCodeAt(i);
    if (code > 255) return null;
    words[i >> 2] |= code << (24 - (i & 3) * 8);
  }
  words[length >> 2] |= 0x80 << (24 - (length & 3) * 8);
  words[words.length - 2] = Math.floor(length / 536870912);
  words[words.length - 1] = (length * 8) | 0;
  return words;
}

// Fills words 16 to 63 of the message schedule from its first 16 and adds
// each round's constant, which is all the rounds need of either.
function scheduleRoundInputs(schedule, rounds, roundInputs) {
  for (var r = 0; r < 16; r++) roundInputs[r] = (rounds[r] + schedule[r]) | 0;
  for (var t = 16; t < 64; t++) {
    var x = schedule[t - 15];
    var y = schedule[t - 2];
    var s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
    var s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
    schedule[t] = (schedule[t - 16] + s0 + schedule[t - 7] + s1) | 0;
    roundInputs[t] = (rounds[t] + schedule[t]) | 0;
  }
}

// The 64 rounds over one block, added into the hash state. The rounds are
// written out eight at a time: instead of shifting all eight working words
// along after every round, each round writes its two new words (the next
// "a" and "e") over the two that drop out, and the names take turns in
// their roles, which come back to the start after eight rounds.
function compressBlock(state, roundInputs) {
  var a = state[0], b = state[1], c = state[2], d = state[3];
  var e = state[4], f = state[5], g = state[6], h = state[7];
  for (var t = 0; t < 64; t += 8) {
    h = (h + (((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7))) + ((e & f) ^ (~e & g)) + roundInputs[t]) | 0;
    d = (d + h) | 0;
    h = (h + ((((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10))) + ((a & b) ^ (a & c) ^ (b & c)))) | 0;
    g = (g + (((d >>> 6) | (d << 26)) ^ ((d >>> 11) | (d << 21)) ^ ((d >>> 25) | (d << 7))) + ((d & e) ^ (~d & f)) + roundInputs[t + 1]) | 0;
    c = (c + g) | 0;
    g = (g + ((((h >>> 2) | (h << 30)) ^ ((h >>> 13) | (h << 19)) ^ ((h >>> 22) | (h << 10))) + ((h & a) ^ (h & b) ^ (a & b)))) | 0;
    f = (f + (((c >>> 6) | (c << 26)) ^ ((c >>> 11) | (c << 21)) ^ ((c >>> 25) | (c << 7))) + ((c & d) ^ (~c & e)) + roundInputs[t + 2]) | 0;
    b = (b + f) | 0;
    f = (f + ((((g >>> 2) | (g << 30)) ^ ((g >>> 13) | (g << 19)) ^ ((g >>> 22) | (g << 10))) + ((g & h) ^ (g & a) ^ (h & a)))) | 0;
    e = (e + (((b >>> 6) | (b << 26)) ^ ((b >>> 11) | (b << 21)) ^ ((b >>> 25) | (b << 7))) + ((b & c) ^ (~b & d)) + roundInputs[t + 3]) | 0;
    a = (a + e) | 0;
    e = (e + ((((f >>> 2) | (f << 30)) ^ ((f >>> 13) | (f << 19)) ^ ((f >>> 22) | (f << 10))) + ((f & g) ^ (f & h) ^ (g & h)))) | 0;
    d = (d + (((a >>> 6) | (a << 26)) ^ ((a >>> 11) | (a << 21)) ^ ((a >>> 25) | (a << 7))) + ((a & b) ^ (~a & c)) + roundInputs[t + 4]) | 0;
    h = (h + d) | 0;
    d = (d + ((((e >>> 2) | (e << 30)) ^ ((e >>> 13) | (e << 19)) ^ ((e >>> 22) | (e << 10))) + ((e & f) ^ (e & g) ^ (f & g)))) | 0;
    c = (c + (((h >>> 6) | (h << 26)) ^ ((h >>> 11) | (h << 21)) ^ ((h >>> 25) | (h << 7))) + ((h & a) ^ (~h & b)) + roundInputs[t + 5]) | 0;
    g = (g + c) | 0;
    c = (c + ((((d >>> 2) | (d << 30)) ^ ((d >>> 13) | (d << 19)) ^ ((d >>> 22) | (d << 10))) + ((d & e) ^ (d & f) ^ (e & f)))) | 0;
    b = (b + (((g >>> 6) | (g << 26)) ^ ((g >>> 11) | (g << 21)) ^ ((g >>> 25) | (g << 7))) + ((g & h) ^ (~g & a)) + roundInputs[t + 6]) | 0;
    f = (f + b) | 0;
    b = (b + ((((c >>> 2) | (c << 30)) ^ ((c >>> 13) | (c << 19)) ^ ((c >>> 22) | (c << 10))) + ((c & d) ^ (c & e) ^ (d & e)))) | 0;
    a = (a + (((f >>> 6) | (f << 26)) ^ ((f >>> 11) | (f << 21)) ^ ((f >>> 25) | (f << 7))) + ((f & g) ^ (~f & h)) + roundInputs[t + 7]) | 0;
    e = (e + a) | 0;
    a = (a + ((((b >>> 2) | (b << 30)) ^ ((b >>> 13) | (b << 19)) ^ ((b >>> 22) | (b << 10))) + ((b & c) ^ (b & d) ^ (c & d)))) | 0;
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

// Leaves the digest of the text in constants.state. A text with a character
// above U+00FF has no byte form; it is digested as the empty text, as the
// designer does, so both sides agree on every input.
function digestText(text, constants) {
  var words = paddedWords(String(text)) || paddedWords('');
  var state = constants.state;
  var schedule = constants.schedule;
  state.set(constants.initial);
  for (var block = 0; block < words.length; block += 16) {
    schedule.set(words.subarray(block, block + 16));
    scheduleRoundInputs(schedule, constants.rounds, constants.roundInputs);
    compressBlock(state, constants.roundInputs);
  }
}

// Replaces the digest in constants.state by the digest of its own
// 64-character hexadecimal text, working on the words alone.
function digestOwnHexText(constants) {
  var state = constants.state;
  var schedule = constants.schedule;
  var pairs = constants.hexPairCodes;
  for (var j = 0; j < 8; j++) {
    var word = state[j];
    schedule[2 * j] = (pairs[word >>> 24] << 16) | pairs[(word >>> 16) & 255];
    schedule[2 * j + 1] = (pairs[(word >>> 8) & 255] << 16) | pairs[word & 255];
  }
  scheduleRoundInputs(schedule, constants.rounds, constants.roundInputs);
  state.set(constants.initial);
  compressBlock(state, constants.roundInputs);
  compressBlock(state, constants.hexTextPaddingInputs);
}

function stateHex(constants) {
  var texts = constants.hexPairTexts;
  var hex = '';
  for (var j = 0; j < 8; j++) {
    var word = constants.state[j];
    hex += texts[word >>> 24] + texts[(word >>> 16) & 255] + texts[(word >>> 8) & 255] + texts[word & 255];
  }
  return hex;
}

function sha256Hex(text) {
  var constants = sha256Constants();
  digestText(text, constants);
  return stateHex(constants);
}

// 5001 digests in all: the stretch makes a search of the 10,000 PINs slow.
// Each digest after the first is over the hexadecimal text of the one
// before, which stays in words from one to the next.
function stretchPin(salt, pin) {
  var constants = sha256Constants();
  digestText(salt + pin, constants);
  for (var i = 0; i < 5000; i++) digestOwnHexText(constants);
  return stateHex(constants);
}

function hashPin(pin) {
  return Promise.resolve(stretchPin(ACCESS_CONFIG.salt, pin));
}

// --- Access Init ---
try {
  wrongAttempts = readStoredNumber('pinAttempts');
  lockoutUntil = readStoredNumber('pinLockoutUntil');
} catch (e) {
  wrongAttempts = 0;
  lockoutUntil = 0;
}
restoreLockout();
window.addEventListener('pagehide', boundLockout);
['pointerdown', 'touchstart', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(type, endExpiredLoginBeforeInput, { capture: true });
});
document.addEventListener('click', function () { startAutoLogoutTimer(); });
document.addEventListener('touchstart', function () { startAutoLogoutTimer(); }, { passive: true });
applyRoleToControls();
