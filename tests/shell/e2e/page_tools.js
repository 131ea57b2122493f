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

// Weak references to objects nothing else holds, made in a frame of their
// own so that no stale stack slot of the caller keeps a target alive when
// the collector scans the stack conservatively.
const unreachableProbes = (count) => Array.from({ length: count }, () => new WeakRef({ unreachable: true }));

// Allocates until an object that only a weak reference holds is gone, which
// shows that a full collection ran; gives whether one did. Creating a weak
// reference or reading its target keeps that target alive until the current
// task ends, so the allocation and each look at the probes happen in tasks of
// their own: a look in the allocating task would keep every target through
// the very collections the allocation causes, and only an idle-time
// collection, which a loaded machine may not get to, would ever clear one.
const collectGarbage = async (seconds = 60) => {
  const probes = unreachableProbes(16);
  const anyCleared = () => probes.some((probe) => probe.deref() === undefined);
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    await pause(0);
    let garbage = [];
    for (let i = 0; i < 200000; i += 1) garbage.push({ i, text: 'x' + i });
    // eslint-disable-next-line no-useless-assignment -- let go before the pause, so a collection in it can take all
    garbage = null;
    await pause(10);
    if (anyCleared()) return true;
  }
  return false;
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
