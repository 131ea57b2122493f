if (!bindings['{{NAME}}']) bindings['{{NAME}}'] = [];
bindings['{{NAME}}'].push(function (widget) {
    var lamp = widget ? widget.querySelector('[id="ind-{{ID}}"]') : null;
    var shownOn;
    return drawnOnDisplayFrame(widget, function showLamp(v) {
        if (!lamp) return;
        var on = v === true || v === 1 || v === '1' || v === 'true';
        // Only this callback writes the lamp's styles, so a state it
        // already shows needs no new style writes.
        if (shownOn === on) return;
        shownOn = on;
        lamp.style.background = on ? '{{COLOR}}' : '#333';
        lamp.style.boxShadow = on ? '0 0 12px 4px {{COLOR}}80' : 'none';
    });
}(boundWidgets[{{POSITION}}]));
