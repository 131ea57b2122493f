if (!bindings['{{NAME}}']) bindings['{{NAME}}'] = [];
bindings['{{NAME}}'].push(function (widget) {
    // Each binding writes its own widget's value element, so every widget
    // bound to the name shows the value, not only the first one.
    var el = widget ? widget.querySelector('.widget-value') : null;
    return drawnOnDisplayFrame(widget, function showValue(v) {
        if (el) showText(el, typeof v === 'number' ? v.toFixed(1) : String(v));
    });
}(boundWidgets[{{POSITION}}]));
