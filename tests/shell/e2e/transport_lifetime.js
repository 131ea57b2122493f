// Runs in the designer page's main frame after every load, as the body of an
// async function. The top frame's calls must reach the shell for the page's
// whole life, not only in the first moments after the load: after idle time,
// after the collector ran, after a sub-frame tried its own handler, and on
// the page a reload brings. Nothing here keeps the handler object, so a
// collection is free to take any wrapper the page itself does not hold.
// call, pause and collectGarbage come from page_tools.js.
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
