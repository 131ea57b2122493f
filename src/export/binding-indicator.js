if (!bindings['{{NAME}}']) bindings['{{NAME}}'] = [];
bindings['{{NAME}}'].push(function showLamp(v) {
    // The markup never changes after load, so the element is looked up once.
    if (showLamp.lamp === undefined) showLamp.lamp = document.getElementById('ind-{{ID}}');
    var lamp = showLamp.lamp;
    if (!lamp) return;
    var on = v === true || v === 1 || v === '1' || v === 'true';
    // Only this callback writes the lamp's styles, so a state it already
    // shows needs no new style writes.
    if (showLamp.on === on) return;
    showLamp.on = on;
    lamp.style.background = on ? '{{COLOR}}' : '#333';
    lamp.style.boxShadow = on ? '0 0 12px 4px {{COLOR}}80' : 'none';
});
