if (!bindings['boiler.temp']) bindings['boiler.temp'] = [];
bindings['boiler.temp'].push(function (widget) {
    var valueEl = widget ? widget.querySelector('[id="gauge-val-g_1_"]') : null;
    var fillEl = widget ? widget.querySelector('[id="gauge-fill-g_1_"]') : null;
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
}(boundWidgets[0]));