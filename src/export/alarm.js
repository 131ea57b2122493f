// --- Alarms ---
var alarmRules = {{ALARM_RULES}};
// Tables keyed by rule id; without a prototype no id can clash with a
// built-in member name.
var plcAlarms = Object.create(null);
var acknowledgedPlcAlarms = Object.create(null);
{{SCADA_CLIENT}}
var ALARM_ROW_STYLE = 'display:flex;align-items:center;justify-content:space-between;padding:4px 8px;margin:2px 0;border-left:3px solid;border-radius:4px';

function isAlarmRaised(value) {
  return value === true || value === 1;
}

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
  renderAlarms();
}

// A SCADA alarm is acknowledged at the service, which then drops it from
// its list; a PLC alarm stays hidden until its variable clears.
function acknowledgeAlarm(alarmId) {
  var fromScada = scadaAlarms.some(function (alarm) { return alarm.id == alarmId; });
  if (fromScada) {
    acknowledgeSCADAAlarm(alarmId);
    return;
  }
  acknowledgedPlcAlarms[alarmId] = true;
  delete plcAlarms[alarmId];
  renderAlarms();
}

function shownAlarms() {
  var shown = scadaAlarms.slice();
  for (var id in plcAlarms) shown.push(plcAlarms[id]);
  return shown;
}

function textOrEmpty(value) {
  return value === undefined || value === null ? '' : value;
}

function renderAlarmRow(alarm) {
  var critical = alarm.severity === 'critical';
  var row = document.createElement('div');
  row.style.cssText = ALARM_ROW_STYLE;
  row.style.background = critical ? '#7f1d1d' : '#78350f';
  row.style.borderColor = critical ? '#dc2626' : '#f59e0b';
  var message = document.createElement('span');
  message.style.cssText = 'font-size:12px;color:#eee';
  var text = textOrEmpty(alarm.message);
  message.textContent = typeof t === 'function' ? t(text) : text;
  var time = document.createElement('span');
  time.style.cssText = 'font-size:10px;color:#999;margin:0 8px';
  time.textContent = textOrEmpty(alarm.timestamp);
  var ack = document.createElement('button');
  ack.style.cssText = 'background:#333;color:#ccc;border:1px solid #555;border-radius:3px;padding:2px 8px;font-size:10px;cursor:pointer';
  ack.textContent = 'Ack';
  ack.addEventListener('click', function () { acknowledgeAlarm(alarm.id); });
  row.appendChild(message);
  row.appendChild(time);
  row.appendChild(ack);
  return row;
}

function renderAlarms() {
  var shown = shownAlarms();
  var banner = document.getElementById('alarm-banner');
  var list = document.getElementById('alarm-list');
  var count = document.getElementById('alarm-count');
  if (!banner || !list || !count) return;
  if (shown.length === 0) {
    banner.style.display = 'none';
    return;
  }
  banner.style.display = 'block';
  count.textContent = shown.length + ' Active Alarm' + (shown.length > 1 ? 's' : '');
  while (list.firstChild) list.removeChild(list.firstChild);
  shown.forEach(function (alarm) { list.appendChild(renderAlarmRow(alarm)); });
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
  if (!Object.prototype.hasOwnProperty.call(bindings, name)) bindings[name] = [];
  bindings[name].push(function (value) { monitorPLCAlarms(name, value); });
});
