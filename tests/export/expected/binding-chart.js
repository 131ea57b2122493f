if (!chartData['flow']) chartData['flow'] = [];
if (!bindings['flow']) bindings['flow'] = [];
bindings['flow'].push(function (widget) {
    var line = widget ? widget.querySelector('[id="chart-line-c-1"]') : null;
    // Every number enters the history as it arrives, so the line drawn at
    // the next display frame (or when the chart's screen is shown) holds all
    // of them, not only those that happened to be drawn.
    var drawLine = drawnOnDisplayFrame(widget, function showChart() {
        var data = chartData['flow'];
        var minV = Math.min.apply(null, data);
        var maxV = Math.max.apply(null, data);
        var range = maxV - minV;
        if (range === 0) range = 1;
        // One pass that appends to one text, without a list of point texts.
        var last = data.length - 1;
        var points = '';
        for (var i = 0; i <= last; i++) {
            if (i > 0) points += ' ';
            points += (i / last * 200).toFixed(1) + ',' + (80 - ((data[i] - minV) / range) * 76 - 2).toFixed(1);
        }
        line.setAttribute('points', points);
    });
    return function takeChartValue(v) {
        // NaN or an infinity would spoil every point of the line while it stays in the history.
        if (!Number.isFinite(v)) return;
        var data = chartData['flow'];
        data.push(v);
        if (data.length > 50) data.shift();
        if (line && data.length >= 2) drawLine();
    };
}(boundWidgets[1]));