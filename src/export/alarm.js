// --- Alarms ---
var alarmRules = {{ALARM_RULES}};
// Tables keyed by rule id; without a prototype no id can clash with a
// built-in member name.
var plcAlarms = Object.create(null);
var acknowledgedPlcAlarms = Object.create(null);
{{SCADA_CLIENT}}
function isAlarmRaised(value) {
  return value === true || value === 1;
}

// The alarm tables follow every value in order, so no raise or clear is
// missed between two display frames; the banner shows the tables once per
// display frame, like the widgets.
var renderAlarmsOnDisplayFrame = drawnOnDisplayFrame(null, renderAlarms);

function monitorPLCAlarms(varName, value) {
  alarmRules.forEach(function (rule) {
    if (rule.source !== 'plc' || rule.variableName !== varName) return;
    if (isAlarmRaised(value)) {
      if (acknowledgedPlcAlarms[rule.id]) return;
      plcAlarms[rule.id] = { id: rule.id, message: rule.message, severity: rule.severity, timestamp: new Date().toISOString() };
      return;
    }
    delete plcAlarms[rule.id];
    delete acknowledgedPlcAlarms[rule.id];
  });
  renderAlarmsOnDisplayFrame();
}

// A SCADA alarm is acknowledged at the service, which then drops it from
// its list; a PLC alarm stays hidden until its variable clears.
function acknowledgeAlarm(alarmId) {
  var fromScada = scadaAlarms.some(function (alarm) { return idsLooselyEqual(alarm.id, alarmId); });
  if (fromScada) {
    acknowledgeSCADAAlarm(alarmId);
    return;
  }
  acknowledgedPlcAlarms[alarmId] = true;
  delete plcAlarms[alarmId];
  renderAlarms();
}

// Loose equality lets a number id match its decimal text; an id that a
// service sent as an object which cannot become a primitive matches nothing
// instead of breaking every acknowledgement after it.
function idsLooselyEqual(a, b) {
  try {
    return a == b;
  } catch (e) {
    return false;
  }
}

function shownAlarms() {
  var shown = scadaAlarms.slice();
  for (var id in plcAlarms) shown.push(plcAlarms[id]);
  return shown;
}

// A service may send any JSON in an alarm's fields. Only texts, numbers and
// booleans have a text form that cannot fail; anything else shows as empty,
// since turning an object or a deeply nested list into text may throw.
function alarmFieldText(value) {
  var kind = typeof value;
  if (kind === 'string') return value;
  if (kind === 'number' || kind === 'boolean') return String(value);
  return '';
}

function alarmMessageText(alarm) {
  var text = alarmFieldText(alarm.message);
  return typeof t === 'function' ? t(text) : text;
}

// One row of each severity is built once; a rendered row is a deep copy of
// it, which shares the parsed inline styles instead of parsing four style
// texts per row.
function alarmRowTemplate(background, borderColor) {
  var row = document.createElement('div');
  row.style.cssText = 'display:flex;align-items:center;justify-content:space-between;padding:4px 8px;margin:2px 0;border-left:3px solid;border-radius:4px';
  row.style.background = background;
  row.style.borderColor = borderColor;
  var message = document.createElement('span');
  message.style.cssText = 'font-size:12px;color:#eee';
  var time = document.createElement('span');
  time.style.cssText = 'font-size:10px;color:#999;margin:0 8px';
  var ack = document.createElement('button');
  ack.style.cssText = 'background:#333;color:#ccc;border:1px solid #555;border-radius:3px;padding:2px 8px;font-size:10px;cursor:pointer';
  ack.textContent = 'Ack';
  row.appendChild(message);
  row.appendChild(time);
  row.appendChild(ack);
  return row;
}

var CRITICAL_ALARM_ROW = alarmRowTemplate('#7f1d1d', '#dc2626');
var WARNING_ALARM_ROW = alarmRowTemplate('#78350f', '#f59e0b');

// Each alarm's row is known by a key: where the alarm comes from, its id
// and its severity (which decides the row's colours). A second alarm with
// the same key in one list gets a key of its own by a count.
function alarmRowKey(alarm, source, taken) {
  var kind = typeof alarm.id;
  var id = kind === 'string' || kind === 'number' ? alarm.id : '';
  var key = source + (alarm.severity === 'critical' ? 'c' : 'w') + kind.charAt(0) + id;
  if (!taken.has(key)) return key;
  var count = 1;
  while (taken.has(key + ' ' + count)) count++;
  return key + ' ' + count;
}

// A row on screen: its element, the alarm it shows now (which its Ack
// button acknowledges) and the texts it shows.
function newAlarmRow(alarm) {
  var shown = { alarm: alarm, message: alarmMessageText(alarm), time: alarmFieldText(alarm.timestamp) };
  shown.row = (alarm.severity === 'critical' ? CRITICAL_ALARM_ROW : WARNING_ALARM_ROW).cloneNode(true);
  var cells = shown.row.children;
  cells[0].textContent = shown.message;
  cells[1].textContent = shown.time;
  cells[2].addEventListener('click', function () { acknowledgeAlarm(shown.alarm.id); });
  return shown;
}

// Writes only the texts that differ from those the row shows.
function updateAlarmRow(shown, alarm) {
  shown.alarm = alarm;
  var message = alarmMessageText(alarm);
  var time = alarmFieldText(alarm.timestamp);
  if (message !== shown.message) {
    showText(shown.row.children[0], message);
    shown.message = message;
  }
  if (time !== shown.time) {
    showText(shown.row.children[1], time);
    shown.time = time;
  }
}

// The rows on screen by key.
var alarmRows = new Map();

// Brings the list's rows in line with the alarms, in order, touching only
// the rows whose alarm is new, gone or changed. When no row stays, the new
// rows are built apart from the page and put in with one replacement.
function updateAlarmRows(list, alarms, scadaCount) {
  var next = new Map();
  var ordered = [];
  var kept = 0;
  for (var i = 0; i < alarms.length; i++) {
    var key = alarmRowKey(alarms[i], i < scadaCount ? 's' : 'p', next);
    var shown = alarmRows.get(key);
    if (shown) {
      updateAlarmRow(shown, alarms[i]);
      kept++;
    } else {
      shown = newAlarmRow(alarms[i]);
    }
    next.set(key, shown);
    ordered.push(shown);
  }
  var previous = alarmRows;
  alarmRows = next;
  if (kept === 0) {
    var rows = document.createDocumentFragment();
    for (var j = 0; j < ordered.length; j++) rows.appendChild(ordered[j].row);
    list.replaceChildren(rows);
    return;
  }
  previous.forEach(function (shown, key) {
    if (!next.has(key)) shown.row.remove();
  });
  var place = list.firstChild;
  for (var k = 0; k < ordered.length; k++) {
    if (ordered[k].row === place) place = place.nextSibling;
    else list.insertBefore(ordered[k].row, place);
  }
}

// The count is written with the rows, so it always matches the rows shown;
// nothing that already shows what it should is written again.
function renderAlarms() {
  var shown = shownAlarms();
  var banner = document.getElementById('alarm-banner');
  var list = document.getElementById('alarm-list');
  var count = document.getElementById('alarm-count');
  if (!banner || !list || !count) return;
  if (shown.length === 0) {
    if (banner.style.display !== 'none') banner.style.display = 'none';
    return;
  }
  updateAlarmRows(list, shown, scadaAlarms.length);
  showText(count, shown.length + ' Active Alarm' + (shown.length > 1 ? 's' : ''));
  if (banner.style.display !== 'block') banner.style.display = 'block';
}

// Rendering never touches the list's display, so a collapsed list stays
// collapsed while alarms come and go.
function toggleAlarmBanner() {
  var list = document.getElementById('alarm-list');
  var toggle = document.getElementById('alarm-toggle');
  if (!list || !toggle) return;
  if (list.style.display === 'none') {
    list.style.display = 'block';
    toggle.textContent = '\u25BC';
  } else {
    list.style.display = 'none';
    toggle.textContent = '\u25B2';
  }
}

// The alarm callbacks come after the widgets' own, so widgets update first.
alarmRules.forEach(function (rule) {
  if (rule.source !== 'plc' || !rule.variableName) return;
  var name = rule.variableName;
  if (!bindings[name]) bindings[name] = [];
  bindings[name].push(function (value) { monitorPLCAlarms(name, value); });
});
