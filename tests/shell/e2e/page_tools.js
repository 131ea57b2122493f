// What the page scripts of the end-to-end tests share; page_script() in
// e2e_harness.py puts it before a test's own script. The body runs in the
// designer page's main frame, as part of an async function.

// A call through the real transport, answered as {resolve} or {reject}.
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

// Idle time first, then a proven collection: what a page lives through
// after its first seconds, when anything that rests on an object surviving
// or on the moments right after the load has had its chance to break.
const idleAndCollect = async (idleMilliseconds = 4000) => {
  await pause(idleMilliseconds);
  return collectGarbage();
};

// Every message the shell delivers to the page from now on, as {id,
// message}; the designer's own bridge still gets each of them.
const watchDeliveries = async () => {
  const deadline = Date.now() + 10000;
  while (!window.__hmiBridge && Date.now() < deadline) await pause(50);
  const delivered = [];
  const designerDeliver = window.__hmiBridge.deliver;
  window.__hmiBridge.deliver = (id, message) => {
    delivered.push({ id, message });
    designerDeliver(id, message);
  };
  return delivered;
};
