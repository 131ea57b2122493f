// Runs in the designer page's main frame as the body of an async function.
// It talks to the shell through the real transport only.
const call = (cmd, args) =>
  window.webkit.messageHandlers.hmi.postMessage({ cmd, args }).then(
    (value) => ({ resolve: value }),
    (error) => ({ reject: error.message }),
  );

// The designer sets up its bridge when it mounts, which may come after the
// load; the test's deliveries are watched only once the designer's own are
// in place, so the designer hears every event too.
const bridgeDeadline = Date.now() + 10000;
while (!window.__hmiBridge && Date.now() < bridgeDeadline) await new Promise((resolve) => setTimeout(resolve, 50));
const delivered = [];
const originalDeliver = window.__hmiBridge.deliver;
window.__hmiBridge.deliver = (id, message) => {
  delivered.push({ id, message });
  if (originalDeliver) originalDeliver(id, message);
};

const results = {};
results.listen = await call('plugin:event|listen', { event: 'deep-link', target: { kind: 'Any' }, handler: 9001 });
results.listenEcho = await call('plugin:event|listen', { event: 'e2e-echo', target: { kind: 'Any' }, handler: 9002 });
results.load = await call('load_project_data', { path: '@PROJECT_PATH@' });
results.badArgs = await call('load_project_data', {});
results.unknown = await call('no_such_command', {});
results.fs = await call('plugin:fs|read_text_file', { path: '@PROJECT_PATH@' });
results.deepLinkCommand = await call('plugin:deep-link|get_current', {});
results.version = await call('plugin:app|version', {});
results.menu = await call('plugin:menu|new', {});
results.emit = await call('plugin:event|emit', { event: 'e2e-echo', payload: { n: 1 } });
results.exported = await call('export_hmi', {
  request: { screens: [{ id: 'main', name: 'Main', widgets: [] }], plcIp: '127.0.0.1' },
});

// The served page's policy admits no inline script: one inserted here must
// not run, and the page must hear of the refusal.
const violations = [];
document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
window.__inlineScriptRan = false;
const inline = document.createElement('script');
inline.textContent = 'window.__inlineScriptRan = true;';
document.body.appendChild(inline);
await new Promise((resolve) => setTimeout(resolve, 200));
results.inlineScriptRan = window.__inlineScriptRan;
results.violations = violations;

// A sub-frame calls through its own frame's handler, as a script inside it
// would: the preview's sandbox, a blank frame of the page itself and a frame
// showing one of the application's own assets alike. None may reach any
// command: the version stays unread, the program keeps running instead of
// ending with status 42, no file is written or read and no device reached.
const callThrough = (handler, cmd, args) =>
  handler.postMessage({ cmd, args }).then(
    (value) => ({ resolve: value }),
    (error) => ({ reject: error.message }),
  );
const addFrame = (setUp) =>
  new Promise((resolve) => {
    const frame = document.createElement('iframe');
    setUp(frame);
    frame.addEventListener('load', () => resolve(frame), { once: true });
    document.body.appendChild(frame);
  });
const subFrames = {
  preview: await addFrame((frame) => {
    frame.title = 'HMI Live Preview';
    frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-pointer-lock');
    frame.srcdoc = '<!DOCTYPE html><p>runtime page</p>';
  }),
  blank: await addFrame((frame) => {
    frame.src = 'about:blank';
  }),
  asset: await addFrame((frame) => {
    frame.src = document.querySelector('link[rel="stylesheet"]').href;
  }),
};
const deployArguments = { ip: '127.0.0.1', port: 9, html: '<p>sub-frame</p>' };
results.subFrames = {};
for (const [name, frame] of Object.entries(subFrames)) {
  const handler = frame.contentWindow.webkit.messageHandlers.hmi;
  results.subFrames[name] = {
    origin: frame.contentWindow.location.protocol,
    version: await callThrough(handler, 'plugin:app|version', {}),
    exit: await callThrough(handler, 'plugin:process|exit', { code: 42 }),
    save: await callThrough(handler, 'save_project_data', { path: '@SUB_FRAME_SAVE_PATH@', data: name }),
    load: await callThrough(handler, 'load_project_data', { path: '@PROJECT_PATH@' }),
    deploy: await callThrough(handler, 'deploy_to_rpi5', deployArguments),
  };
}
// The top frame's own commands still answer: the deploy reaches the
// dispatcher and fails on the dead port.
results.topFrameDeploy = await call('deploy_to_rpi5', deployArguments);
// The wrapper that carries the top frame's secret shows no secret in its
// source text.
results.wrapperShowsSecret = /[0-9a-f]{32}/.test(String(window.webkit.messageHandlers.hmi.postMessage));

// Tell the harness, through the real transport, that the listeners are in
// place; it then opens two URLs with a second start of the program.
results.ready = await call('save_project_data', { path: '@READY_PATH@', data: 'listening' });
const deadline = Date.now() + 20000;
while (delivered.filter((d) => d.id === 9001).length < 2 && Date.now() < deadline)
  await new Promise((resolve) => setTimeout(resolve, 100));
results.delivered = delivered;
results.title = document.querySelector('.toolbar-title')?.textContent ?? null;
// The deep links set the SCADA address, which leaves the project with
// unsaved changes for the harness's close; the toolbar shows them once React
// has rendered.
const dirtyDeadline = Date.now() + 5000;
while (document.querySelector('.dirty-dot') === null && Date.now() < dirtyDeadline)
  await new Promise((resolve) => setTimeout(resolve, 50));
results.unsavedChanges = document.querySelector('.dirty-dot') !== null;
// The harness closes the window while the page hangs for good. WebKit stops
// waiting for a busy page's answer after a moment, and the shell's own wait
// for it ends too: the question about the unsaved changes must come all the
// same, and leaving must end the program.
setTimeout(() => {
  for (;;);
}, 0);
return results;
