if (!bindings['speed\"set\x3c/b\x3e']) bindings['speed\"set\x3c/b\x3e'] = [];
bindings['speed\"set\x3c/b\x3e'].push(function (widget) {
    var input = widget ? widget.querySelector('input[type="range"]') : null;
    var el = widget ? widget.querySelector('.widget-value') : null;
    // Held while a pointer is down on the handle or a key is down on it: a
    // value arriving then would pull the handle from under the operator.
    var held = false;
    function hold() { held = true; }
    function release() { held = false; }
    if (input) {
        input.addEventListener('pointerdown', hold);
        input.addEventListener('keydown', hold);
        input.addEventListener('keyup', release);
        input.addEventListener('blur', release);
        document.addEventListener('pointerup', release);
        document.addEventListener('pointercancel', release);
    }
    return drawnOnDisplayFrame(widget, function showSlider(v) {
        if (el) showText(el, typeof v === 'number' ? v.toFixed(1) : v);
        // The handle follows the PLC while nobody holds it, so a touch or a
        // key press starts from the value the PLC has, not from the last
        // position the operator left.
        if (!input || held || !Number.isFinite(v) || input.valueAsNumber === v) return;
        input.value = v;
    });
}(boundWidgets[3]));