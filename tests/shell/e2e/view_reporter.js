// Runs in the designer page's main frame after every load, as the body of an
// async function. It is the test's eyes, never its hands: several times a
// second it writes what a person would see (where the controls are, the
// widgets on the canvas, the variables, the notifications) as JSON to
// @VIEW_PATH@ through the real transport, and the harness does everything
// else with the mouse and the keyboard. Nothing here keeps the handler
// object, so the transport it uses is the one every designer call uses.
const loadId = Math.random().toString(36).slice(2);
const seenToasts = [];
const box = (element) => {
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), width: Math.round(r.width), height: Math.round(r.height) };
};
// Where the page last saw a drag, and when: the harness lets go of the
// mouse only once the page has seen the drag over the drop point. Passive,
// so the page's own handling of the drag stays as it is.
let lastDrag = null;
window.addEventListener(
  'dragover',
  (event) => {
    lastDrag = { x: Math.round(event.clientX), y: Math.round(event.clientY), at: Date.now() };
  },
  { capture: true, passive: true },
);
const byText = (selector, text) => [...document.querySelectorAll(selector)].find((element) => element.textContent.trim() === text) ?? null;
const view = () => {
  const plcAddress = document.querySelector('input[placeholder="192.168.1.100"]');
  for (const toast of document.querySelectorAll('.toast')) {
    const text = toast.textContent.trim();
    if (!seenToasts.includes(text)) seenToasts.push(text);
  }
  return {
    loadId,
    at: Date.now(),
    buttons: Object.fromEntries(['Open', 'Save', 'Save \u2022', 'Export HTML'].map((text) => [text, box(byText('.toolbar-btn', text))])),
    palette: Object.fromEntries([...document.querySelectorAll('.widget-palette-item')].map((item) => [item.querySelector('span').textContent, box(item)])),
    canvas: box(document.querySelector('.canvas-drop-zone')),
    widgets: [...document.querySelectorAll('.canvas-widget')].map((widget) => ({
      id: widget.dataset.widgetId,
      box: box(widget),
      binding: widget.querySelector('.widget-binding-dot')?.title ?? null,
      text: widget.textContent,
    })),
    plcAddress: plcAddress && { box: box(plcAddress), value: plcAddress.value, connect: box(plcAddress.nextElementSibling) },
    variables: [...document.querySelectorAll('.plc-variable-row')].map((row) => ({ name: row.title, box: box(row), text: row.textContent })),
    toasts: seenToasts,
    dirty: document.querySelector('.dirty-dot') !== null,
    drag: lastDrag,
  };
};
const report = () =>
  window.webkit.messageHandlers.hmi
    .postMessage({ cmd: 'save_project_data', args: { path: '@VIEW_PATH@', data: JSON.stringify(view()) } })
    .catch(() => {});
setInterval(report, 250);
return { loadId };
