// Counts which components of the designer page render, in its production
// build and without a hook of its own: React hands every commit to a
// developer-tools hook when one is present before it loads, and a function
// component that ran during a commit carries a new list of hook records,
// while one that was skipped keeps the list it had. Each rendered component
// is named by the first element it draws: a placed widget by its id, any
// component of the properties panel as that panel, any other component by
// its tag, class and the start of its text.
const INIT_SCRIPT = `(() => {
  const FUNCTION_COMPONENT = 0;
  const FORWARD_REF = 11;
  const SIMPLE_MEMO_COMPONENT = 15;
  const HOST_COMPONENT = 5;
  const HOST_TEXT = 6;
  const seenHookLists = new WeakSet();
  const renders = [];

  function firstElementOf(fiber) {
    for (let node = fiber.child; node !== null; node = node.child) {
      if (node.tag === HOST_COMPONENT) return node.stateNode;
      if (node.tag === HOST_TEXT) return node.stateNode.parentElement;
    }
    for (let node = fiber.return; node !== null; node = node.return) {
      if (node.tag === HOST_COMPONENT) return node.stateNode;
    }
    return null;
  }

  function nameOf(element) {
    const widget = element?.closest('.canvas-widget');
    if (widget) return 'widget ' + widget.dataset.widgetId;
    if (element?.closest('.sidebar-right')) return 'properties panel';
    if (!element) return 'nothing';
    const text = element.textContent.trim().slice(0, 24);
    return element.tagName.toLowerCase() + (element.className ? '.' + element.className : '') + ' "' + text + '"';
  }

  function rendered(fiber) {
    if (fiber.tag !== FUNCTION_COMPONENT && fiber.tag !== FORWARD_REF && fiber.tag !== SIMPLE_MEMO_COMPONENT) return false;
    const hooks = fiber.memoizedState;
    if (hooks === null || typeof hooks !== 'object' || seenHookLists.has(hooks)) return false;
    seenHookLists.add(hooks);
    return true;
  }

  function commit(root) {
    const stack = [root.current];
    while (stack.length > 0) {
      const fiber = stack.pop();
      if (rendered(fiber)) renders.push(nameOf(firstElementOf(fiber)));
      if (fiber.sibling !== null) stack.push(fiber.sibling);
      if (fiber.child !== null) stack.push(fiber.child);
    }
  }

  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    isDisabled: false,
    renderers: new Map(),
    inject: () => 1,
    checkDCE() {},
    onScheduleFiberRoot() {},
    onCommitFiberRoot: (_id, root) => commit(root),
    onPostCommitFiberRoot() {},
    onCommitFiberUnmount() {},
    setStrictMode() {},
  };
  window.__renderCounter = {
    take() {
      return renders.splice(0, renders.length);
    },
  };
})();`;

/** Installs the counter in a page before its scripts run. */
export function installRenderCounter(page) {
  return page.addInitScript(INIT_SCRIPT);
}

/** The names of the components rendered since the last call, once the page has painted. */
export async function takeRenders(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  return page.evaluate(() => window.__renderCounter.take());
}

/** A fake shell class that also installs the render counter before the page's scripts. */
export function countingShellOf(Shell) {
  return class extends Shell {
    async install(page) {
      await installRenderCounter(page);
      await super.install(page);
    }
  };
}
