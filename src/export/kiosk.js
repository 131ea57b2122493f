// --- Kiosk ---
var watchdogTimer = null;
var watchdogTimeout = 30000;

// Full screen and the wake lock are requests the browser may refuse; a
// refusal changes nothing on the page.
function goFullscreen() {
  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!request) return;
  var pending = request.call(root);
  if (pending && pending.catch) pending.catch(function () {});
}

function requestWakeLock() {
  if (!('wakeLock' in navigator)) return;
  try {
    navigator.wakeLock.request('screen').catch(function () {});
  } catch (e) {}
}

function showConnectionLost() {
  var overlay = document.getElementById('connection-lost');
  if (overlay) overlay.style.display = 'flex';
}

function hideConnectionLost() {
  var overlay = document.getElementById('connection-lost');
  if (overlay) overlay.style.display = 'none';
}

// Armed at load and by the runtime script on every open and every message;
// a closing connection leaves it running.
function resetWatchdog() {
  if (watchdogTimer !== null) clearTimeout(watchdogTimer);
  watchdogTimer = setTimeout(showConnectionLost, watchdogTimeout);
}

resetWatchdog();
requestWakeLock();
