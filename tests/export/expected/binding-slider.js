if (!bindings['speed\"set\x3c/b\x3e']) bindings['speed\"set\x3c/b\x3e'] = [];
bindings['speed\"set\x3c/b\x3e'].push(function showValue(v) {
    // The markup never changes after load, so the element is looked up once.
    if (showValue.el === undefined) showValue.el = document.querySelector('[data-bind="' + CSS.escape('speed\"set\x3c/b\x3e') + '"] .widget-value');
    var el = showValue.el;
    if (el) el.textContent = typeof v === 'number' ? v.toFixed(1) : v;
});