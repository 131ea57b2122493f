if (!Object.prototype.hasOwnProperty.call(bindings, '{{NAME}}')) bindings['{{NAME}}'] = [];
bindings['{{NAME}}'].push(function (v) {
    var lamp = document.getElementById('ind-{{ID}}');
    if (!lamp) return;
    var on = v === true || v === 1 || v === '1' || v === 'true';
    lamp.style.background = on ? '{{COLOR}}' : '#333';
    lamp.style.boxShadow = on ? '0 0 12px 4px {{COLOR}}80' : 'none';
});
