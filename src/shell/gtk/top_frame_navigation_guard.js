// Injected into the top frame only, in a script world of the shell's own
// that page code cannot reach. It lets the shell refuse a navigation of the
// top frame to a document the page writes itself (about:blank,
// about:srcdoc), which would replace the designer, while a sub-frame such as
// the preview keeps loading them.
//
// WebKit's navigation decision does not say which frame navigates. So
// before the shell admits such a navigation it arms this guard with an id;
// if it is the top frame that navigates, the top frame's before-unload event
// comes next, and the guard holds it, which asks the shell, and the shell
// refuses. A sub-frame's load ends with a load event on its frame element
// here instead, which settles the oldest armed id, as does the time limit
// for a load that never comes; the shell is told which id settled, so that
// it refuses nothing else.
const armed = new Map();
const settleWithin = 5000;

function settle(id) {
  if (!armed.has(id)) return;
  clearTimeout(armed.get(id));
  armed.delete(id);
  window.webkit.messageHandlers.{{HANDLER}}.postMessage(id);
}

// Called by the shell before it admits the navigation.
function armNavigationGuard(id) {
  armed.set(id, setTimeout(() => settle(id), settleWithin));
}

window.addEventListener(
  'beforeunload',
  (event) => {
    if (!event.isTrusted || armed.size === 0) return;
    for (const timer of armed.values()) clearTimeout(timer);
    armed.clear();
    event.preventDefault();
    event.returnValue = '';
  },
  true,
);

document.addEventListener(
  'load',
  (event) => {
    if (!event.isTrusted || !(event.target instanceof HTMLIFrameElement)) return;
    const [oldest] = armed.keys();
    if (oldest !== undefined) settle(oldest);
  },
  true,
);
