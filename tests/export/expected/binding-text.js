if (!bindings['it\'s \x3c/script\x3e']) bindings['it\'s \x3c/script\x3e'] = [];
bindings['it\'s \x3c/script\x3e'].push(function (v) {
    var el = document.querySelector('[data-bind="' + CSS.escape('it\'s \x3c/script\x3e') + '"] .widget-value');
    if (el) el.textContent = typeof v === 'number' ? v.toFixed(1) : String(v);
});