if (!bindings['shared']) bindings['shared'] = [];
bindings['shared'].push(function (widget) {
    // Each binding writes its own widget's value element, so every widget
    // bound to the name shows the value, not only the first one.
    var el = widget ? widget.querySelector('.widget-value') : null;
    return drawnOnDisplayFrame(widget, function showValue(v) {
        if (el) showText(el, typeof v === 'number' ? v.toFixed(1) : String(v));
    });
}(boundWidgets[0]));if (!bindings['shared']) bindings['shared'] = [];
bindings['shared'].push(function (widget) {
    // Each binding writes its own widget's value element, so every widget
    // bound to the name shows the value, not only the first one.
    var el = widget ? widget.querySelector('.widget-value') : null;
    return drawnOnDisplayFrame(widget, function showValue(v) {
        if (el) showText(el, typeof v === 'number' ? v.toFixed(1) : String(v));
    });
}(boundWidgets[1]));if (!bindings['shared']) bindings['shared'] = [];
bindings['shared'].push(function (widget) {
    var valueEl = widget ? widget.querySelector('[id="gauge-val-d"]') : null;
    var fillEl = widget ? widget.querySelector('[id="gauge-fill-d"]') : null;
    var shownOffset;
    var shownStroke;
    return drawnOnDisplayFrame(widget, function showGauge(v) {
        if (valueEl) showText(valueEl, typeof v === 'number' ? v.toFixed(1) : v);
        if (!fillEl || typeof v !== 'number') return;
        var min = 0;
        var max = 100;
        var range = max - min;
        if (range === 0) range = 1;
        var pct = Math.min(Math.max((v - min) / range, 0), 1);
        var offset = 251.32741228718345 * (1 - pct);
        var stroke = pct < 0.8 ? '#22c55e' : pct < 0.95 ? '#eab308' : '#ef4444';
        // Only this callback writes the arc's styles, so a value it already
        // shows needs no new style write.
        if (shownOffset !== offset) {
            shownOffset = offset;
            fillEl.style.strokeDashoffset = offset;
        }
        if (shownStroke !== stroke) {
            shownStroke = stroke;
            fillEl.style.stroke = stroke;
        }
    });
}(boundWidgets[3]));