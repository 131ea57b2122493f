// Runs in the designer page's main frame after every load, as the body of an
// async function. The top frame's calls must reach the shell for the page's
// whole life, not only in the first moments after the load: after idle time,
// after the collector ran, after a sub-frame tried its own handler, and on
// the page a reload brings. Nothing here keeps the handler object, so a
// collection is free to take any wrapper the page itself does not hold.
const call = (cmd, args) =>
  window.webkit.messageHandlers.hmi.postMessage({ cmd, args }).then(
    (value) => ({ resolve: value }),
    (error) => ({ reject: error.message }),
  );
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Allocates until an object that only a weak reference holds is gone, which
// shows that a full collection ran; gives whether one did.
const collectGarbage = async () => {
  let probe = new WeakRef({ unreachable: true });
  for (let round = 0; round < 200; round += 1) {
    await pause(10);
    if (probe.deref() === undefined) return true;
    let garbage = [];
    for (let i = 0; i < 200000; i += 1) garbage.push({ i, text: 'x' + i });
    garbage = null;
  }
  return probe.deref() === undefined;
};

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
  history.replaceState(null, '', '#reloaded');
  setTimeout(() => location.reload(), 0);
}
return results;
