// Runs in the designer page's main frame after every load, as the body of an
// async function. The top frame's calls must reach the shell for the page's
// whole life, not only in the first moments after the load: after idle time,
// after the collector ran, after a sub-frame tried its own handler, and on
// the page a reload brings. Nothing here keeps the handler object, so a
// collection is free to take any wrapper the page itself does not hold.
// What the shell delivers to the page must hold as long: an event emitted
// after the collection reaches its listener once, on the reloaded page too,
// and a deep link then reaches the designer's own listener, which takes its
// SCADA address. A reply the shell gives long after the call, a deploy that
// waits for a device that never answers, reaches the page across a
// collection. call, pause, collectGarbage and watchDeliveries come from
// page_tools.js.
const subFrameCall = () =>
  new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.src = 'about:blank';
    frame.addEventListener('load', () => {
      frame.contentWindow.webkit.messageHandlers.hmi.postMessage({ cmd: 'plugin:app|version', args: {} }).then(
        (value) => resolve({ resolve: value }),
        (error) => resolve({ reject: error.message }),
      );
      frame.remove();
    }, { once: true });
    document.body.appendChild(frame);
  });

const results = { page: location.hash === '#reloaded' ? 'reloaded' : 'first' };
const delivered = await watchDeliveries();
const echoHandler = 9002;
const listened = await call('plugin:event|listen', { event: 'e2e-echo', target: { kind: 'Any' }, handler: echoHandler });
results.afterLoad = await call('plugin:app|version', {});
await pause(4000);
results.afterIdle = await call('plugin:app|version', {});
results.collected = await collectGarbage();
results.afterCollection = await call('plugin:app|version', {});
results.subFrame = await subFrameCall();
results.collectedAgain = await collectGarbage();
results.afterSubFrame = await call('plugin:app|version', {});
results.subFrameAfterCollection = await subFrameCall();
results.ownCommand = await call('export_hmi', { request: { screens: [], plcIp: '127.0.0.1' } }).then(
  (answer) => (typeof answer.resolve === 'string' ? 'page' : answer));
if (results.page === 'first') {
  const deploy = call('deploy_to_rpi5', { ip: '127.0.0.1', port: @SILENT_DEVICE_PORT@, html: '<p>page</p>' });
  results.collectedDuringDeploy = await collectGarbage();
  results.silentDeviceDeploy = await deploy;
}
await call('plugin:event|emit', { event: 'e2e-echo', payload: { page: results.page } });
await pause(500);
results.echoes = delivered
  .filter((delivery) => delivery.id === echoHandler)
  .map((delivery) => ({ ownEventId: delivery.message.id === listened.resolve, payload: delivery.message.payload }));
if (results.page === 'reloaded') {
  // The last thing this page does: the project then has unsaved changes.
  await call('plugin:event|emit', { event: 'deep-link', payload: 'tesarin-hmi://open?scada=http%3A%2F%2F127.0.0.1%3A8081' });
  const deadline = Date.now() + 5000;
  while (document.querySelector('.dirty-dot') === null && Date.now() < deadline) await pause(50);
  results.deepLinkTaken = document.querySelector('.dirty-dot') !== null;
}
if (results.page === 'first') {
  history.replaceState(null, '', '#reloaded');
  setTimeout(() => location.reload(), 0);
}
return results;
