if (!Object.prototype.hasOwnProperty.call(bindings, 'motor.on')) bindings['motor.on'] = [];
bindings['motor.on'].push(function (v) {
    var lamp = document.getElementById('ind-i1');
    if (!lamp) return;
    var on = v === true || v === 1 || v === '1' || v === 'true';
    lamp.style.background = on ? '#ef4444' : '#333';
    lamp.style.boxShadow = on ? '0 0 12px 4px #ef444480' : 'none';
});