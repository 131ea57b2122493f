if (!bindings['motor.on']) bindings['motor.on'] = [];
bindings['motor.on'].push(function showLamp(v) {
    // The markup never changes after load, so the element is looked up once.
    if (showLamp.lamp === undefined) showLamp.lamp = document.getElementById('ind-i1');
    var lamp = showLamp.lamp;
    if (!lamp) return;
    var on = v === true || v === 1 || v === '1' || v === 'true';
    // Only this callback writes the lamp's styles, so a state it already
    // shows needs no new style writes.
    if (showLamp.on === on) return;
    showLamp.on = on;
    lamp.style.background = on ? '#ef4444' : '#333';
    lamp.style.boxShadow = on ? '0 0 12px 4px #ef444480' : 'none';
});