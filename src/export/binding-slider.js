if (!bindings['{{NAME}}']) bindings['{{NAME}}'] = [];
bindings['{{NAME}}'].push(function (v) {
    var el = document.querySelector('[data-bind="' + CSS.escape('{{NAME}}') + '"] .widget-value');
    if (el) el.textContent = typeof v === 'number' ? v.toFixed(1) : v;
});
