// The updater written by hand for the large runtime page, which the runtime
// benchmarks measure the page against, and what they compare of the two.

// Runs in the page. The updater a developer would write for exactly this
// page, from the widget list: per name, in page order, the elements to
// write and how, all found before timing starts. Every widget's own
// elements are written, as the page does: each value text, each slider's
// handle when it is elsewhere; a lamp's styles and an arc's colour only
// when they change; each chart takes the value into the name's shared
// history and is redrawn after the frame.
export function installBaseline(widgets) {
  const ARC_LENGTH = 251.32741228718345;
  const updates = new Map();
  const history = new Map();
  // Charts are drawn once the whole frame is in their histories, so charts
  // sharing a name show the same newest points.
  const chartsToDraw = new Set();
  const boundWidgets = document.querySelectorAll('[data-bind]');
  widgets.forEach((widget, position) => {
    const name = widget.variableName;
    if (!updates.has(name)) updates.set(name, []);
    const steps = updates.get(name);
    const element = boundWidgets[position];
    if (widget.type === 'text') {
      const target = element.querySelector('.widget-value');
      steps.push((v) => {
        target.textContent = v.toFixed(1);
      });
    } else if (widget.type === 'slider') {
      const target = element.querySelector('.widget-value');
      const input = element.querySelector('input');
      steps.push((v) => {
        target.textContent = v.toFixed(1);
        if (input.valueAsNumber !== v) input.value = v;
      });
    } else if (widget.type === 'gauge') {
      const valueText = document.getElementById(`gauge-val-${widget.id}`);
      const fill = document.getElementById(`gauge-fill-${widget.id}`);
      const range = widget.max - widget.min || 1;
      let shownStroke;
      steps.push((v) => {
        valueText.textContent = v.toFixed(1);
        const pct = Math.min(Math.max((v - widget.min) / range, 0), 1);
        fill.style.strokeDashoffset = ARC_LENGTH * (1 - pct);
        const stroke = pct < 0.8 ? '#22c55e' : pct < 0.95 ? '#eab308' : '#ef4444';
        if (stroke === shownStroke) return;
        shownStroke = stroke;
        fill.style.stroke = stroke;
      });
    } else if (widget.type === 'indicator') {
      const lamp = document.getElementById(`ind-${widget.id}`);
      let shownOn;
      steps.push((v) => {
        const on = v === 1;
        if (on === shownOn) return;
        shownOn = on;
        lamp.style.background = on ? '#22c55e' : '#333';
        lamp.style.boxShadow = on ? '0 0 12px 4px #22c55e80' : 'none';
      });
    } else if (widget.type === 'chart') {
      if (!history.has(name)) history.set(name, []);
      const data = history.get(name);
      const line = document.getElementById(`chart-line-${widget.id}`);
      const draw = () => {
        let low = data[0];
        let high = data[0];
        for (const value of data) {
          if (value < low) low = value;
          if (value > high) high = value;
        }
        const span = high - low || 1;
        const last = data.length - 1;
        let points = '';
        for (let i = 0; i <= last; i += 1) {
          if (i > 0) points += ' ';
          points += ((i / last) * 200).toFixed(1) + ',' + (80 - ((data[i] - low) / span) * 76 - 2).toFixed(1);
        }
        line.setAttribute('points', points);
      };
      steps.push((v) => {
        data.push(v);
        if (data.length > 50) data.shift();
        if (data.length >= 2) chartsToDraw.add(draw);
      });
    }
  });
  const updateRate = document.getElementById('updateRate');
  let lastMessage = Date.now();
  window.baselineUpdate = (buffer) => {
    const now = Date.now();
    updateRate.textContent = now - lastMessage + ' ms';
    lastMessage = now;
    const view = new DataView(buffer);
    const count = view.getUint16(1, true);
    let position = 3;
    for (let index = 0; index < count; index += 1) {
      const nameLength = view.getUint16(position, true);
      const name = String.fromCharCode.apply(null, new Uint8Array(buffer, position + 2, nameLength));
      position += 2 + nameLength;
      const type = view.getUint8(position);
      const value = type === 4 ? view.getFloat32(position + 1, true) : view.getInt32(position + 1, true);
      position += 9;
      const steps = updates.get(name);
      if (steps) for (const step of steps) step(value);
    }
    for (const draw of chartsToDraw) draw();
    chartsToDraw.clear();
  };
}

// Runs in the page: everything a frame can change on one screen: its
// markup, its slider handles (a property, not in the markup), and the form
// of the update-rate text (its figure is a time and differs by nature).
export function screenState(screen) {
  const root = document.getElementById(`screen-${screen}`);
  const handles = [...root.querySelectorAll('.widget.slider input')].map((input) => input.value).join(' ');
  return {
    markup: root.outerHTML,
    handles,
    updateRate: /^\d+ ms$/.test(document.getElementById('updateRate').textContent),
  };
}
