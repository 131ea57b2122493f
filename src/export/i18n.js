// --- Languages ---
var TRANSLATIONS = JSON.parse("{{TRANSLATIONS}}");
var currentLang = "{{CURRENT_LANG}}";

// Undoes html_escape; "&amp;" goes last so that "&amp;lt;" becomes "&lt;".
function htmlUnescape(s) {
  return String(s)
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'")
    .replace(/&amp;/g, '&');
}

function ownText(map, key) {
  if (!map || !Object.prototype.hasOwnProperty.call(map, key)) return '';
  var text = map[key];
  return typeof text === 'string' ? text : '';
}

// An empty translation counts as missing, so the source text shows.
function t(key) {
  var map = Object.prototype.hasOwnProperty.call(TRANSLATIONS, currentLang) ? TRANSLATIONS[currentLang] : null;
  var translated = ownText(map, key);
  if (translated !== '') return translated;
  var source = htmlUnescape(key);
  translated = ownText(map, source);
  return translated !== '' ? translated : source;
}

// The live value of a bound widget is not a label and keeps its text.
function isLiveValue(element) {
  return element.classList.contains('widget-value') && element.closest('[data-bind]') !== null;
}

function switchLanguage(code) {
  currentLang = code;
  var elements = document.querySelectorAll('[data-i18n]');
  for (var i = 0; i < elements.length; i++) {
    if (isLiveValue(elements[i])) continue;
    elements[i].textContent = t(elements[i].getAttribute('data-i18n'));
  }
  var select = document.getElementById('lang-select');
  if (select) select.value = code;
  // The banner skips answers equal to the last one, so its rows would keep
  // the old language until the list changed; they follow the switch now.
  if (typeof renderAlarms === 'function') renderAlarms();
}

switchLanguage(currentLang);
