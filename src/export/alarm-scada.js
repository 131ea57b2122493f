var scadaAlarms = [];

// Polls are not serialised: each answer replaces the list when it arrives.
// Without a cache a poll never waits for an earlier one to the same address
// that still hangs, as the browser makes it wait for a cache entry.
// Any failure keeps the alarms shown as they were until the next poll.
function connectSCADAAlarms() {
  fetch("{{SCADA_BASE}}/api/v1/alarms", { cache: 'no-store' })
    .then(function (response) { return response.json(); })
    .then(function (answer) {
      var alarms = answer.alarms || [];
      if (!Array.isArray(alarms)) return;
      scadaAlarms = alarms.filter(function (alarm) { return !alarm.acknowledged; });
      renderAlarms();
    })
    .catch(function () {});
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
  fetch(address, { method: 'POST' }).then(function () { connectSCADAAlarms(); }, function () {});
}
