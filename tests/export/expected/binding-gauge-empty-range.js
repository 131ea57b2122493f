if (!bindings['level']) bindings['level'] = [];
bindings['level'].push(function (v) {
    var valueEl = document.querySelector('[data-bind="' + CSS.escape('level') + '"] #gauge-val-g2');
    var fillEl = document.getElementById('gauge-fill-g2');
    if (valueEl) valueEl.textContent = typeof v === 'number' ? v.toFixed(1) : v;
    if (!fillEl || typeof v !== 'number') return;
    var min = 50;
    var max = 50;
    var range = max - min;
    if (range === 0) range = 1;
    var pct = Math.min(Math.max((v - min) / range, 0), 1);
    fillEl.style.strokeDashoffset = 251.32741228718345 * (1 - pct);
    fillEl.style.stroke = pct < 0.8 ? '#22c55e' : pct < 0.95 ? '#eab308' : '#ef4444';
});