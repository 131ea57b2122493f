var scadaAlarms = [];

// The longest alarm-list answer the page reads, in bytes: 16 MiB, four
// times an answer of 30,000 alarms with ordinary texts. An answer that
// grows past it, or never ends, is dropped unread beyond this point, so a
// sick service cannot fill the page's memory.
var SCADA_ANSWER_LIMIT = 16 * 1024 * 1024;
// An acknowledgement still unanswered after one poll interval is given up,
// like a poll, so that a service that hangs holds none of the browser's
// few connections to it for long.
var SCADA_ACK_TIMEOUT_MS = 5000;

// The poll still waiting for its answer (its AbortController), or null.
var pendingScadaPoll = null;
// The acknowledgements on their way, by address: pressing Ack again before
// the service has answered sends nothing more.
var pendingScadaAcks = Object.create(null);
// The text of the answer that made the shown SCADA alarms.
var appliedScadaAnswer = null;

// The buffer answers are read into. A poll takes it while it reads and
// gives it back when it has read the answer or dropped it, so answer after
// answer is read into the same memory; it grows to the longest answer
// read, never past the limit. Only a poll given up in the middle of a read
// loses it.
var spareAnswerBuffer = new ArrayBuffer(64 * 1024);

function grownBuffer(buffer, used, needed, limit) {
  var grown = new ArrayBuffer(Math.min(limit, Math.max(needed, 2 * buffer.byteLength, 64 * 1024)));
  if (used > 0) new Uint8Array(grown).set(new Uint8Array(buffer, 0, used));
  return grown;
}

// A reader that fills the page's own buffer, where the browser offers one.
function bufferReader(body) {
  try {
    return body.getReader({ mode: 'byob' });
  } catch (e) {
    return null;
  }
}

// The body as text, or a failure once it has grown past limit bytes; the
// rest is never read. Where the browser can, the body is read straight
// into the buffer, so reading makes no garbage at all; elsewhere each
// chunk is copied into it.
function readBoundedText(response, limit) {
  if (!response.body) return response.text();
  var buffer = spareAnswerBuffer;
  spareAnswerBuffer = new ArrayBuffer(0);
  var filling = bufferReader(response.body);
  var reader = filling || response.body.getReader();
  var size = 0;
  function giveUp() {
    spareAnswerBuffer = buffer;
    reader.cancel().catch(function () {});
    throw new Error('answer too long');
  }
  function finish() {
    spareAnswerBuffer = buffer;
    return new TextDecoder().decode(new Uint8Array(buffer, 0, size));
  }
  function readNext() {
    if (!filling) return reader.read().then(copyChunk);
    if (size === buffer.byteLength) {
      if (size >= limit) giveUp();
      buffer = grownBuffer(buffer, size, size + 1, limit);
    }
    return reader.read(new Uint8Array(buffer, size)).then(tookBytes);
  }
  // The reader hands the buffer back in a new wrapper with what it filled.
  function tookBytes(step) {
    if (step.value) buffer = step.value.buffer;
    if (step.done) return finish();
    size += step.value.byteLength;
    return readNext();
  }
  function copyChunk(step) {
    if (step.done) return finish();
    var end = size + step.value.byteLength;
    if (end > limit) giveUp();
    if (end > buffer.byteLength) buffer = grownBuffer(buffer, size, end, limit);
    new Uint8Array(buffer, size).set(step.value);
    size = end;
    return readNext();
  }
  return readNext();
}

// An answer equal to the one shown changes nothing, so it is not even read
// as JSON. Anything but a list under `alarms` keeps the alarms shown.
function applyScadaAnswer(text) {
  if (text === appliedScadaAnswer) return;
  var alarms = JSON.parse(text).alarms || [];
  if (!Array.isArray(alarms)) return;
  scadaAlarms = alarms.filter(function (alarm) { return !alarm.acknowledged; });
  appliedScadaAnswer = text;
  renderAlarms();
}

// At most one poll is open: one still unanswered when the next falls due
// is given up, so a hung service never holds more than one of the
// browser's six connections to it, an acknowledgement always finds one
// free, and nothing given up is sent again when the service recovers.
// Any failure keeps the alarms shown as they were until the next poll.
// Without a cache a poll never waits for an earlier one to the same
// address, as the browser makes it wait for a cache entry.
function connectSCADAAlarms() {
  if (pendingScadaPoll) pendingScadaPoll.abort();
  var poll = new AbortController();
  pendingScadaPoll = poll;
  fetch("{{SCADA_BASE}}/api/v1/alarms", { cache: 'no-store', signal: poll.signal })
    .then(function (response) { return readBoundedText(response, SCADA_ANSWER_LIMIT); })
    .then(applyScadaAnswer)
    .catch(function () {})
    .then(function () {
      if (pendingScadaPoll === poll) pendingScadaPoll = null;
    });
}

// The browser resolves a path segment "." or ".." (also written %2E)
// against the path before it, so such an id would acknowledge at another
// address; no spelling of it stays one segment, so it is not sent at all.
function isDotSegment(id) {
  var text = String(id);
  return text === '.' || text === '..';
}

// Whatever the status, the service's next answer shows what it made of it.
// An id that cannot become text has no address and is not sent.
function acknowledgeSCADAAlarm(id) {
  var address;
  try {
    if (isDotSegment(id)) return;
    address = "{{SCADA_BASE}}/api/v1/alarms/" + encodeURIComponent(id) + "/acknowledge";
  } catch (e) {
    return;
  }
  if (pendingScadaAcks[address]) return;
  var ack = new AbortController();
  pendingScadaAcks[address] = ack;
  var timer = setTimeout(function () { ack.abort(); }, SCADA_ACK_TIMEOUT_MS);
  fetch(address, { method: 'POST', signal: ack.signal })
    .then(function () { connectSCADAAlarms(); }, function () {})
    .then(function () {
      clearTimeout(timer);
      delete pendingScadaAcks[address];
    });
}
