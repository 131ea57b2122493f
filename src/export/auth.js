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
var autoLogoutTimer = null;

var ROLE_LEVELS = { viewer: 0, operator: 1, supervisor: 2 };
var ROLE_BADGES = { viewer: '🔒 Viewer', operator: '👤 Operator', supervisor: '👑 Supervisor' };
var PIN_LENGTH = 4;
var MAX_WRONG_ATTEMPTS = 3;
var LOCKOUT_MS = 30000;
// Browsers run a timer longer than this at once, which would log out right
// after every PIN; a longer setting waits this long instead.
var LONGEST_TIMER_MS = 2147483647;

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
  var now = Date.now();
  if (now < lockoutUntil) {
    showPinMessage('Locked out. Wait ' + Math.ceil((lockoutUntil - now) / 1000) + 's');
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

function startAutoLogoutTimer() {
  if (autoLogoutTimer !== null) {
    clearTimeout(autoLogoutTimer);
    autoLogoutTimer = null;
  }
  if (currentRole === 'viewer') return;
  var delay = Math.min(ACCESS_CONFIG.autoLogoutMinutes * 60 * 1000, LONGEST_TIMER_MS);
  autoLogoutTimer = setTimeout(function () {
    autoLogoutTimer = null;
    currentRole = 'viewer';
    applyRoleToControls();
  }, delay);
}

// --- PIN Hash ---
// SHA-256 written out here so the page needs no platform cryptography. The
// initial hash words and round constants are the first 32 bits of the
// fractional parts of the square roots (of the first 8 primes) and cube
// roots (of the first 64 primes); they are derived at the first digest and
// kept on the function.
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
  var initial = [];
  var rounds = [];
  for (var k = 0; k < 64; k++) {
    if (k < 8) initial.push(fractionWord(Math.sqrt(primes[k])));
    rounds.push(fractionWord(Math.cbrt(primes[k])));
  }
  return { initial: Int32Array.from(initial), rounds: Int32Array.from(rounds), schedule: new Int32Array(64) };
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

function rotateRight(word, count) {
  return (word >>> count) | (word << (32 - count));
}

// A text with a character above U+00FF has no byte form; it is digested as
// the empty text, as the designer does, so both sides agree on every input.
function sha256Hex(text) {
  var words = paddedWords(String(text)) || paddedWords('');
  if (!sha256Hex.constants) sha256Hex.constants = deriveSha256Constants();
  var K = sha256Hex.constants.rounds;
  var w = sha256Hex.constants.schedule;
  var initial = sha256Hex.constants.initial;
  var h0 = initial[0], h1 = initial[1], h2 = initial[2], h3 = initial[3];
  var h4 = initial[4], h5 = initial[5], h6 = initial[6], h7 = initial[7];
  for (var block = 0; block < words.length; block += 16) {
    for (var t = 0; t < 64; t++) {
      if (t < 16) {
        w[t] = words[block + t];
      } else {
        var s0 = rotateRight(w[t - 15], 7) ^ rotateRight(w[t - 15], 18) ^ (w[t - 15] >>> 3);
        var s1 = rotateRight(w[t - 2], 17) ^ rotateRight(w[t - 2], 19) ^ (w[t - 2] >>> 10);
        w[t] = (w[t - 16] + s0 + w[t - 7] + s1) | 0;
      }
    }
    var a = h0, b = h1, c = h2, d = h3, e = h4, f = h5, g = h6, h = h7;
    for (var r = 0; r < 64; r++) {
      var sum1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
      var choice = (e & f) ^ (~e & g);
      var temp1 = (h + sum1 + choice + K[r] + w[r]) | 0;
      var sum0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
      var majority = (a & b) ^ (a & c) ^ (b & c);
      var temp2 = (sum0 + majority) | 0;
      h = g;
      g = f;
      f = e;
      e = (d + temp1) | 0;
      d = c;
      c = b;
      b = a;
      a = (temp1 + temp2) | 0;
    }
    h0 = (h0 + a) | 0;
    h1 = (h1 + b) | 0;
    h2 = (h2 + c) | 0;
    h3 = (h3 + d) | 0;
    h4 = (h4 + e) | 0;
    h5 = (h5 + f) | 0;
    h6 = (h6 + g) | 0;
    h7 = (h7 + h) | 0;
  }
  return hexWord(h0) + hexWord(h1) + hexWord(h2) + hexWord(h3) + hexWord(h4) + hexWord(h5) + hexWord(h6) + hexWord(h7);
}

function hexWord(word) {
  return ('00000000' + (word >>> 0).toString(16)).slice(-8);
}

// 5001 digests in all: the stretch makes a search of the 10,000 PINs slow.
function stretchPin(salt, pin) {
  var digest = sha256Hex(salt + pin);
  for (var i = 0; i < 5000; i++) digest = sha256Hex(digest);
  return digest;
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
document.addEventListener('click', function () { startAutoLogoutTimer(); });
document.addEventListener('touchstart', function () { startAutoLogoutTimer(); }, { passive: true });
applyRoleToControls();
