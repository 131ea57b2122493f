// --- Screen Navigation ---
// A screen that is not shown stays rendered, so it can fade out, but is
// inert: none of its controls can be focused, clicked, touched or worked by
// a key. The focus moves to the shown screen, so the next Tab reaches its
// first control, and never stays on a control that has just been hidden.
// Once its fade-out has ended, its content is kept out of style, layout and
// paint (where the browser offers that), so a page of many screens costs
// per display frame what its shown screen costs. The fade lasts as long as
// the .screen rule's transition (page.html). A faded screen carries the
// attribute data-faded, which the page's .screen[data-faded] rule turns
// into content-visibility: hidden, so neither its class nor its style
// attribute changes.
var SCREEN_FADE_MS = 300;
var screenFadeTimer = null;
var pageScreens = document.querySelectorAll('.screen');

function switchScreen(idx) {
  for (var i = 0; i < pageScreens.length; i++) {
    pageScreens[i].classList.toggle('active', i === idx);
    pageScreens[i].inert = i !== idx;
  }
  if (pageScreens[idx]) pageScreens[idx].removeAttribute('data-faded');
  var navButtons = document.querySelectorAll('.nav-btn');
  for (var j = 0; j < navButtons.length; j++) {
    navButtons[j].classList.toggle('active', j === idx);
  }
  currentScreen = idx;
  // The widgets of the screen now shown take the values that came while it
  // was hidden before its fade-in is drawn, so it never shows old values.
  drawWaitingWidgets(idx);
  clearTimeout(screenFadeTimer);
  screenFadeTimer = setTimeout(skipFadedScreens, SCREEN_FADE_MS);
  if (pageScreens[idx]) pageScreens[idx].focus({ preventScroll: true });
}

function skipFadedScreens() {
  screenFadeTimer = null;
  for (var i = 0; i < pageScreens.length; i++) {
    if (i !== currentScreen && !pageScreens[i].hasAttribute('data-faded')) pageScreens[i].setAttribute('data-faded', '');
  }
}

// --- Display Frames ---
// A value is taken the moment its frame arrives, but widgets are drawn at
// most once per display frame, each with the newest value it was given.
// However fast the bridge sends and however slow the panel, the page then
// never works through a backlog of old values: what it shows is at most one
// draw behind what it has received. A widget on a screen that is not shown
// costs only the keeping of its value until its screen is shown.

// A page that is not drawn (a hidden tab) gets no animation frames; this
// timer then draws instead, so the widgets still follow the values.
var DRAW_FALLBACK_MS = 100;
var drawRequest = null;
// Widgets with a value not drawn yet, by the position of their screen (-1
// for those outside every screen, which are always drawn). Each widget is
// listed at most once, so no list outgrows its screen.
var waitingWidgets = Object.create(null);
// The screens not shown at load have nothing to fade.
skipFadedScreens();

function screenPositionOf(element) {
  var screen = element ? element.closest('.screen') : null;
  return screen ? Array.prototype.indexOf.call(pageScreens, screen) : -1;
}

// Makes the callback through which a widget takes its variable's values:
// it keeps the value and has draw(value) called with the newest one at the
// next display frame in which the widget's screen is shown.
function drawnOnDisplayFrame(widget, draw) {
  var entry = { draw: draw, value: undefined, screen: undefined, waiting: false };
  return function (value) {
    entry.value = value;
    if (entry.waiting) return;
    entry.waiting = true;
    if (entry.screen === undefined) entry.screen = screenPositionOf(widget);
    var waiting = waitingWidgets[entry.screen] || (waitingWidgets[entry.screen] = []);
    waiting.push(entry);
    if (entry.screen === currentScreen || entry.screen === -1) requestDraw();
  };
}

// A draw whose rendering took R ms is followed by a pause of R/2 ms in
// which nothing is drawn. A panel too slow to draw every frame it receives
// then still takes each frame as it comes, instead of letting frames wait
// behind its drawing, and its next draw shows the newest of them. The pause
// is never longer than the fallback timer's wait: other work that held the
// page right after a draw counts as rendering here, and must not keep the
// next values back.
var DRAW_PAUSE_SHARE = 0.5;
var drawPausedUntil = -Infinity;
var afterRendering = new MessageChannel();
afterRendering.port1.onmessage = function (event) {
  var now = performance.now();
  drawPausedUntil = now + Math.min((now - event.data) * DRAW_PAUSE_SHARE, DRAW_FALLBACK_MS);
};

function requestDraw() {
  if (drawRequest !== null) return;
  var pause = drawPausedUntil - performance.now();
  drawRequest = { frame: null, timer: null };
  if (pause > 0) drawRequest.timer = setTimeout(requestDisplayFrame, pause);
  else requestDisplayFrame();
}

function requestDisplayFrame() {
  drawRequest.frame = requestAnimationFrame(drawDisplayFrame);
  drawRequest.timer = setTimeout(drawDisplayFrame, DRAW_FALLBACK_MS);
}

// A message posted while drawing runs once the display frame's rendering
// is done, so it measures what the draw cost.
function drawDisplayFrame() {
  if (drawRequest === null) return;
  if (drawRequest.frame !== null) cancelAnimationFrame(drawRequest.frame);
  clearTimeout(drawRequest.timer);
  drawRequest = null;
  var started = performance.now();
  drawWaitingWidgets(-1);
  drawWaitingWidgets(currentScreen);
  afterRendering.port2.postMessage(started);
}

function drawWaitingWidgets(screen) {
  var waiting = waitingWidgets[screen];
  if (!waiting || waiting.length === 0) return;
  waitingWidgets[screen] = [];
  for (var i = 0; i < waiting.length; i++) {
    waiting[i].waiting = false;
    drawWidget(waiting[i]);
  }
}

// Shows a text in an element that holds only text. The element's one text
// node takes the new text in place: replacing the node, as setting
// textContent does, makes the browser style the new node and build its box
// anew on every draw. A text already shown is not written, so an unchanged
// value costs no layout and no paint at all.
function showText(element, text) {
  var node = element.firstChild;
  if (node === null || node !== element.lastChild || node.nodeType !== Node.TEXT_NODE) {
    element.textContent = text;
  } else if (node.data !== String(text)) {
    node.data = text;
  }
}

// A widget whose drawing throws costs only itself, as a callback does.
function drawWidget(entry) {
  try {
    entry.draw(entry.value);
  } catch (error) {
    reportError(error);
  }
}

// --- WebSocket Connection ---
var ws = null;
var lastUpdate = Date.now();
var reconnectDelay = 1000;
var maxReconnectDelay = 30000;
var reconnectTimer = null;

function showConnectionState(dotClass, label) {
  document.getElementById('wsStatus').className = dotClass;
  document.getElementById('wsLabel').textContent = label;
}

// At most one attempt is pending; the delay doubles when an attempt is
// scheduled, so the waits run 1, 2, 4, 8, 16 s and then 30 s for good.
function scheduleReconnect() {
  if (reconnectTimer !== null) clearTimeout(reconnectTimer);
  reconnectTimer = setTimeout(function () {
    reconnectTimer = null;
    connectWS();
  }, reconnectDelay);
  reconnectDelay = Math.min(reconnectDelay * 2, maxReconnectDelay);
}

function connectWS() {
  if (ws && (ws.readyState === WebSocket.OPEN || ws.readyState === WebSocket.CONNECTING)) return;
  var socket;
  try {
    socket = new WebSocket('ws://{{PLC_HOST}}/ws/plc');
  } catch (e) {
    scheduleReconnect();
    return;
  }
  ws = socket;
  socket.binaryType = 'arraybuffer';
  socket.onopen = function () {
    showConnectionState('status-dot connected', 'Connected');
    reconnectDelay = 1000;
    if (typeof hideConnectionLost === 'function') hideConnectionLost();
    if (typeof resetWatchdog === 'function') resetWatchdog();
  };
  socket.onclose = function () {
    // A socket replaced while it was closing still ends "Connected", unless
    // its successor has opened meanwhile; only the current socket schedules
    // the next attempt, since a replacement is already under way.
    var replaced = socket !== ws;
    if (!replaced || ws.readyState !== WebSocket.OPEN) showConnectionState('status-dot disconnected', 'Disconnected');
    if (!replaced) scheduleReconnect();
  };
  socket.onerror = function () {};
  socket.onmessage = function (event) {
    receiveMessage(event.data);
  };
}

// A text frame longer than this many characters (1 MiB of JSON) is far
// beyond any real table of values; parsing and showing it could hold the
// page for seconds, so it is dropped unread.
var MAX_TEXT_FRAME_LENGTH = 1048576;

// The time since the message before is shown at the next display frame,
// as the values are: written as each message comes, it would have the page
// render a frame for the status bar alone between two draws, which on a
// busy panel takes the time the next draw needs.
var showUpdateRate = drawnOnDisplayFrame(null, function (text) {
  showText(document.getElementById('updateRate'), text);
});

// Every message, even one that is then ignored, counts as a sign of life.
function receiveMessage(data) {
  var now = Date.now();
  showUpdateRate((now - lastUpdate) + ' ms');
  lastUpdate = now;
  if (typeof resetWatchdog === 'function') resetWatchdog();
  if (typeof data === 'string' && data.length > MAX_TEXT_FRAME_LENGTH) return;
  try {
    parseBinaryFrame(data);
  } catch (e) {
    applyJsonValues(data);
  }
}

// A bridge may also send a text frame holding a JSON object of name to
// value; anything that does not parse or feed cleanly is dropped silently.
function applyJsonValues(data) {
  try {
    var values = JSON.parse(typeof data === 'string' ? data : '');
    for (var key in values) {
      deliverValue(key, values[key]);
    }
  } catch (e) {}
}

// The bindings table has no prototype, so a variable named like a property
// of every object ("constructor", "toString") finds only its own list.
function deliverValue(name, value) {
  var callbacks = bindings[name];
  if (!callbacks) return;
  for (var i = 0; i < callbacks.length; i++) {
    callBinding(callbacks[i], value);
  }
}

// A callback that throws costs only itself: the other callbacks and the
// rest of the frame still get their values, and the error is still shown
// in the console.
function callBinding(callback, value) {
  try {
    callback(value);
  } catch (error) {
    reportError(error);
  }
}

// --- Binary Frame Parser ---
// VAR_UPDATE, little-endian:
//   [0x01][count: u16] then count records, back to back:
//   [nameLen: u16][name: nameLen bytes, one character each][type: u8][value: 4 bytes][timestamp: u32, unused]
// Wire type codes match firmware plc_value_type_t:
//   0 BOOL, 1 BYTE, 2 INT, 3 DINT, 4 REAL, 5 TIME, 6 STRING, 7 WORD, 8 DWORD
//   REAL is a 32-bit float, WORD and DWORD unsigned 32-bit, every other code signed 32-bit.
function decodeVarValue(view, offset, varType) {
  if (varType === 4) return view.getFloat32(offset, true);
  if (varType === 7 || varType === 8) return view.getUint32(offset, true);
  return view.getInt32(offset, true);
}

// A record is delivered only when it is complete; the first short field
// ends the whole frame, and bytes after the last counted record are ignored.
function parseBinaryFrame(buf) {
  var view = new DataView(buf);
  var length = view.byteLength;
  if (length < 3 || view.getUint8(0) !== 0x01) return;
  var count = view.getUint16(1, true);
  var pos = 3;
  for (var i = 0; i < count && pos < length; i++) {
    if (length - pos < 2) return;
    var nameLength = view.getUint16(pos, true);
    pos += 2;
    if (length - pos < nameLength) return;
    var name = String.fromCharCode.apply(null, new Uint8Array(buf, pos, nameLength));
    pos += nameLength;
    if (length - pos < 1) return;
    var varType = view.getUint8(pos);
    pos += 1;
    if (length - pos < 4) return;
    var value = decodeVarValue(view, pos, varType);
    pos += 4;
    if (length - pos < 4) return;
    pos += 4;
    if (varType === 0) {
      value = value !== 0;
      // Only the names the page's buttons use are kept: a bridge that sends
      // ever new names must not fill the page's memory.
      if (name in buttonStates) buttonStates[name] = value;
    }
    deliverValue(name, value);
  }
}

// --- Force Variable Write-back ---
// FORCE_VAR, little-endian, no timestamp:
//   [0x02][nameLen: u16][name: low byte of each UTF-16 unit][type: u8][value: f32 for type 4, else i32]
function sendForceVar(name, varType, value) {
  if (!ws || ws.readyState !== WebSocket.OPEN) return;
  var nameLength = name.length;
  var view = new DataView(new ArrayBuffer(8 + nameLength));
  view.setUint8(0, 0x02);
  view.setUint16(1, nameLength, true);
  for (var i = 0; i < nameLength; i++) {
    view.setUint8(3 + i, name.charCodeAt(i) & 0xff);
  }
  view.setUint8(3 + nameLength, varType);
  if (varType === 4) view.setFloat32(4 + nameLength, Number(value), true);
  else view.setInt32(4 + nameLength, Number(value), true);
  ws.send(view.buffer);
}

// --- Button Handler ---
function handleButton(varName, toggleValue, varType) {
  if (!varName) return;
  buttonStates[varName] = !!toggleValue;
  sendForceVar(varName, varType || 0, toggleValue ? 1 : 0);
}

// Every bound button's name gets its state at load, off until the PLC or a
// click says otherwise; BOOL records keep these states and no others.
function trackButtonStates() {
  var buttons = document.querySelectorAll('.widget.button[data-bind]');
  for (var i = 0; i < buttons.length; i++) {
    buttonStates[buttons[i].getAttribute('data-bind')] = false;
  }
}
trackButtonStates();

// --- Init ---
connectWS();
