// Runs in the designer page's main frame after the load, as the body of an
// async function: one update case through the real transport. The
// download's progress arrives on channel 9100, which this script watches.
const call = (cmd, args) => window.webkit.messageHandlers.hmi.postMessage({ cmd, args });
const settle = (promise) => promise.then((value) => ({ resolve: value }), (error) => ({ reject: error.message }));
const seconds = (since) => Math.round(performance.now() - since) / 1000;
const CASE = '@CASE@';

if (CASE === 'check') {
  const asked = performance.now();
  return { ...(await settle(call('plugin:updater|check', {}))), seconds: seconds(asked) };
}
const update = await call('plugin:updater|check', {});
// The page's bridge defines its delivery once it first listens.
while (window.__hmiBridge === undefined) await new Promise((resolve) => setTimeout(resolve, 20));
const progressed = new Promise((resolve) => {
  const deliver = window.__hmiBridge.deliver;
  window.__hmiBridge.deliver = (id, message) => (id === 9100 ? resolve(message) : deliver(id, message));
});
const started = performance.now();
const download = settle(call('plugin:updater|download_and_install', { rid: update.rid, onEvent: 9100 }));
if (CASE === 'cancel') {
  await progressed;
  const closed = performance.now();
  await call('plugin:resources|close', { rid: update.rid });
  return { ...(await download), seconds: seconds(closed) };
}
return { ...(await download), seconds: seconds(started) };
