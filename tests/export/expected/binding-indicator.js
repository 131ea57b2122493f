if (!bindings['motor.on']) bindings['motor.on'] = [];
bindings['motor.on'].push(function (widget) {
    var lamp = widget ? widget.querySelector('[id="ind-i1"]') : null;
    var shownOn;
    return drawnOnDisplayFrame(widget, function showLamp(v) {
        if (!lamp) return;
        var on = v === true || v === 1 || v === '1' || v === 'true';
        // Only this callback writes the lamp's styles, so a state it
        // already shows needs no new style writes.
        if (shownOn === on) return;
        shownOn = on;
        lamp.style.background = on ? '#ef4444' : '#333';
        lamp.style.boxShadow = on ? '0 0 12px 4px #ef444480' : 'none';
    });
}(boundWidgets[2]));