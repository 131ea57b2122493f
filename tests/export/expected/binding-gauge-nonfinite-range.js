if (!bindings['boiler.temp']) bindings['boiler.temp'] = [];
bindings['boiler.temp'].push(function showGauge(v) {
    // The markup never changes after load, so the elements are looked up once.
    if (showGauge.valueEl === undefined) {
        showGauge.valueEl = document.querySelector('[data-bind="' + CSS.escape('boiler.temp') + '"] #gauge-val-g_1_');
        showGauge.fillEl = document.getElementById('gauge-fill-g_1_');
    }
    var valueEl = showGauge.valueEl;
    var fillEl = showGauge.fillEl;
    if (valueEl) valueEl.textContent = typeof v === 'number' ? v.toFixed(1) : v;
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
    if (showGauge.offset !== offset) {
        showGauge.offset = offset;
        fillEl.style.strokeDashoffset = offset;
    }
    if (showGauge.stroke !== stroke) {
        showGauge.stroke = stroke;
        fillEl.style.stroke = stroke;
    }
});