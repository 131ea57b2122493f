if (!bindings['speed\"set\x3c/b\x3e']) bindings['speed\"set\x3c/b\x3e'] = [];
bindings['speed\"set\x3c/b\x3e'].push(function (v) {
    var el = document.querySelector('[data-bind="' + CSS.escape('speed\"set\x3c/b\x3e') + '"] .widget-value');
    if (el) el.textContent = typeof v === 'number' ? v.toFixed(1) : v;
});